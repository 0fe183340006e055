/*
 * Builds a match's opening state from a map, generating the planets first if it holds only
 * settings.
 */
#include "mapgen/map_start.h"

namespace vandrel {

GameState startState(const MapSpec& map, std::optional<Difficulty> difficultyOverride) {
    return GameState(map.mode, difficultyOverride.value_or(map.difficulty), map.materializePlanets(),
                     map.fields);
}

}  // namespace vandrel
