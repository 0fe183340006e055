// A switch for end-to-end tests only: VANDREL_TEST_MAP set to a map code starts the game
// straight in a match on that map, as if it had been chosen and played, so a test need not
// click its way there. A map link on the command line instead opens the shared-map panel.
#pragma once

#include <optional>

#include "mapgen/map_spec.h"

namespace vandrel {

std::optional<MapSpec> testMap();

}  // namespace vandrel
