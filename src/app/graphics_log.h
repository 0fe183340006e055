#pragma once

#include <cstdarg>

namespace vandrel {

// Receives every message of the graphics library while it is installed: each goes to the
// start-up log, the first warning or error is kept for the fatal error box, and a fatal
// message ends the program through the box.
void graphicsLogCallback(int level, const char* format, va_list arguments);

}  // namespace vandrel
