/*
 * Starts matches from a map or a ready state, recording the opening frame, and judges whether one
 * is moving.
 */
#include "play/match.h"

#include <utility>

#include "mapgen/map_start.h"

namespace vandrel {

Match::Match(const MapSpec& mapSpec, std::optional<Difficulty> difficultyOverride)
    : state(startState(mapSpec, difficultyOverride)), map(mapSpec) {
    recordFrame(recorder, state);
}

// Records from the member, since start has been moved from.
Match::Match(GameState start) : state(std::move(start)) { recordFrame(recorder, state); }

Match makeBackgroundMatch() { return Match(MapSpec::fromSettings(defaultMapSettings())); }

bool matchIsMoving(const Match& match, AppScreen screen) {
    if (screen != AppScreen::Playing) return false;
    const GameState& state = match.state;
    // Pause and game over stop only this clock; remaining resolve ticks or notices still count as
    // movement.
    bool clockRuns = state.mode == MatchMode::RealTime && !match.paused && !state.gameOver;
    return clockRuns || state.resolveTicksLeft > 0 || !match.notices.empty();
}

}  // namespace vandrel
