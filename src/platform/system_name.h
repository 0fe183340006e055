#pragma once

namespace vandrel {

// How the start-up log names the system it runs on: "Linux x64".
const char* systemName();

}  // namespace vandrel
