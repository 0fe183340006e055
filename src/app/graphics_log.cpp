/*
 * Formats a raylib message once, cutting it to 2047 characters, then hands that text to the
 * problem note, the log and, when fatal, the exit.
 */
#include "app/graphics_log.h"

#include <raylib.h>

#include <cstdio>
#include <cstdlib>

#include "app/startup_log.h"

namespace vandrel {

void graphicsLogCallback(int level, const char* format, va_list arguments) {
    char message[2048];
    std::vsnprintf(message, sizeof message, format, arguments);
    if (level >= LOG_WARNING && level <= LOG_FATAL) noteGraphicsProblem(message);
    logLine(message);
    if (level == LOG_FATAL) std::exit(fatalError("The game could not start its graphics system."));
}

}  // namespace vandrel
