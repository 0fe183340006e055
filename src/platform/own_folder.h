#pragma once

#include <filesystem>

namespace vandrel {

// The folder the running program was started from (the pictures shipped beside it live
// there); empty when it cannot be told.
std::filesystem::path ownFolder();

}  // namespace vandrel
