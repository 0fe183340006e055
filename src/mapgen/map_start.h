#pragma once

#include <optional>

#include "mapgen/map_spec.h"
#include "sim/game_state.h"

namespace vandrel {

// A new local match on the map; the override, when given, replaces its difficulty.
GameState startState(const MapSpec& map, std::optional<Difficulty> difficultyOverride = std::nullopt);

}  // namespace vandrel
