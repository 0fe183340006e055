#pragma once

namespace vandrel {

// Opens the window, owns every long-lived object of the game and runs one frame at a time
// until the window is asked to close. Returns the exit code: 0 after a normal close, 1 when
// the window could not be opened.
int runLoop();

}  // namespace vandrel
