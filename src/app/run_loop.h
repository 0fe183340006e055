#pragma once

#include "friends/launch_links.h"

namespace vandrel {

// Opens the window, owns every long-lived object of the game and runs one frame at a time
// until the window is asked to close; a map from the launch input is played first, a friend
// code opens its invite. Returns the exit code: 0 after a normal close, 1 when the window could
// not be opened.
int runLoop(const LaunchIntent& intent);

}  // namespace vandrel
