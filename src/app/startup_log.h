// The start-up log: written from the first moment of a launch until the first frame has been
// shown, to diagnose launches that fail before it; and the fatal error box.
#pragma once

#include <string>
#include <string_view>

namespace vandrel {

// Creates "startup.log" in the data folder (replacing an earlier one) and writes the version
// and system lines. Without a data folder, or when it cannot be written, lines go to standard
// output only.
void openStartupLog(std::string_view version);
void logLine(std::string_view text);
// Writes "First game frame displayed." and closes the log.
void logFirstFrameShown();

// Remembers the first warning or error the graphics library reports, for the fatal error box.
void noteGraphicsProblem(std::string_view text);

// Logs the message and builds the fatal error box text: the message, the first graphics
// problem if any, and where the start-up log was saved while it is still open (it is closed
// then).
std::string fatalErrorText(std::string_view message);
// Shows the fatal error box; returns the exit code 1.
int fatalError(std::string_view message);

}  // namespace vandrel
