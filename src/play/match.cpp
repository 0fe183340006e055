/*
 * Creates matches and answers two per-frame questions about them. The constructors that take a map
 * or a state record the starting position as the recording's first frame. matchIsMoving tells the
 * run loop whether to keep drawing, and settleSelection repairs the selection after planets change
 * hands.
 */
#include "play/match.h"

#include <algorithm>
#include <utility>

#include "mapgen/map_start.h"

namespace vandrel {

Match::Match(const MapSpec& mapSpec, std::optional<Difficulty> difficultyOverride)
    : state(startState(mapSpec, difficultyOverride)), map(mapSpec) {
    recordFrame(recorder, state);
}

Match::Match(GameState start) : state(std::move(start)) { recordFrame(recorder, state); }

Match makeBackgroundMatch() { return Match(MapSpec::fromSettings(defaultMapSettings())); }

bool matchIsMoving(const Match& match) {
    if (match.appScreen != AppScreen::Playing) return false;
    const GameState& state = match.state;
    bool clockRuns = state.mode == MatchMode::RealTime && !match.paused && !state.gameOver;
    return clockRuns || state.resolveTicksLeft > 0 || !match.notices.empty();
}

bool settleSelection(Match& match, bool floating) {
    const std::vector<Planet>& planets = match.state.planets;
    // The range tests must come before the lookup, so a stale index counts as lost instead of
    // reading outside the planets.
    auto lost = [&](int32_t index) {
        return index < 0 || size_t(index) >= planets.size() || planets[size_t(index)].owner != 1;
    };
    bool removed = std::erase_if(match.selection, lost) > 0;
    bool placePanel = false;
    if (removed) {
        if (match.selection.empty()) {
            match.selectMore = false;
            match.autoMode = false;
        } else if (floating) {
            // The remaining selection changes the panel, so a position chosen by hand is given up
            // and the caller places it anew.
            match.panelMoved = false;
            placePanel = true;
        }
        match.arrivalsOpen = false;
    }
    if (match.selection.empty() || match.state.gameOver || match.state.localDefeated)
        match.arrivalsOpen = false;
    return placePanel;
}

}  // namespace vandrel
