// Hand-made matches for the order input and match clock tests.
#pragma once

#include <vector>

#include "mapgen/map_spec.h"
#include "play/match.h"

namespace vandrel::testing {

inline Planet planetAt(int32_t x, int32_t y, int32_t owner, int32_t ships, int32_t production = 2) {
    Planet planet;
    planet.name = "P";
    planet.name += std::to_string(x);
    planet.name += "-";
    planet.name += std::to_string(y);
    planet.x = x;
    planet.y = y;
    planet.owner = owner;
    planet.ships = ships;
    planet.production = production;
    return planet;
}

// A match on the given planets, without rivals' AI (none is installed in these tests).
inline Match matchOn(std::vector<Planet> planets, MatchMode mode = MatchMode::TurnBased,
                     std::vector<HazardField> fields = {}) {
    MapSettings settings = defaultMapSettings();
    settings.seed = 1;
    Match match(MapSpec::fromSettings(settings));
    match.state = GameState(mode, Difficulty::Medium, std::move(planets), std::move(fields));
    match.canResume = true;
    return match;
}

}  // namespace vandrel::testing
