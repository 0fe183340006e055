#pragma once

#include <optional>

#include "mapgen/map_spec.h"

namespace vandrel {

// Opens the window, owns every long-lived object of the game and runs one frame at a time
// until the window is asked to close; a map from the launch link is played first. Returns
// the exit code: 0 after a normal close, 1 when the window could not be opened.
int runLoop(const std::optional<MapSpec>& linkedMap);

}  // namespace vandrel
