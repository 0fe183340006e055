/*
 * Lets the rival AI play seat 1, at a level read once from the environment and kept for the whole
 * run.
 */
#include "app/test_autoplay.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ai/rival_ai.h"
#include "play/auto_orders.h"

namespace vandrel {

std::optional<Difficulty> autoplayLevel() {
    static const std::optional<Difficulty> level = []() -> std::optional<Difficulty> {
        const char* value = std::getenv("VANDREL_TEST_AUTOPLAY");
        if (value == nullptr) return std::nullopt;
        const std::string name = value;
        for (Difficulty d : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard, Difficulty::VeryHard}) {
            std::string key = difficultyName(d);
            // Spaces are removed before comparing, so a level named "Very Hard" matches
            // "VeryHard". An unknown name gives no level.
            key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
            if (name == key) return d;
        }
        return std::nullopt;
    }();
    return level;
}

void autoplaySeatOne(Match& match, AppScreen appScreen, Difficulty level) {
    GameState& state = match.state;
    if (appScreen != AppScreen::Playing || !match.canResume || match.serverDriven() ||
        state.mode != MatchMode::TurnBased || !isPlanning(state))
        return;
    // Orders must be launched before the commit that ends planning; the recorder then takes the
    // state after the turn was committed.
    for (const Fleet& f : rivalTurnOrders(state, 1, level, {})) state.launch(f.seat, f.source, f.target, f.ships);
    state.commitTurn();
    recordFrame(match.recorder, state);
}

}  // namespace vandrel
