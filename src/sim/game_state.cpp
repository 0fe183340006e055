/*
 * Prepares a new match's state from its map, and holds one set of rival hooks for the whole
 * process, read without a lock.
 */
#include "sim/game_state.h"

#include <algorithm>

namespace vandrel {

GameState::GameState(MatchMode matchMode, Difficulty level, std::vector<Planet> mapPlanets,
                     std::vector<HazardField> mapFields)
    : mode(matchMode), difficulty(level), planets(std::move(mapPlanets)), fields(std::move(mapFields)) {
    computeRivalCount();
}

void GameState::computeRivalCount() {
    int32_t highest = 0;
    for (const Planet& p : planets) highest = std::max(highest, p.owner);
    // A highest owner of 4 gives 3 rivals; 2 or less gives 1.
    rivalCount = std::max(1, highest - 1);
}

namespace {
RivalHooks installedHooks;
}

void installRivalHooks(RivalHooks hooks) { installedHooks = hooks; }
const RivalHooks& rivalHooks() { return installedHooks; }

}  // namespace vandrel
