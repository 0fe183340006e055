// The wall-clock time as the server's log lines carry it.
#pragma once

#include <string>

namespace vandrel {

// "2027-01-02T06:30:00.123Z" for the wall clock's now: of one width, so times compare as text.
std::string logTime();

}  // namespace vandrel
