// The run loop's screens without a window: a Game, and presses routed to it as the run loop
// routes them.
#pragma once

#include "app/screens.h"

namespace vandrel::test {

inline Vector2 centre(Rectangle r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

struct Screens {
    Game game;
    int64_t now = 1000;

    Screens() {
        game.view.floating = game.settings.fleetFloating;
        game.view.reset(game.match.state.planets, game.match.state.fields);
    }
    void click(Vector2 point) {
        routeEvent(game, {PointerEventType::Press, point, 0}, now);
        routeEvent(game, {PointerEventType::Release, point, 0}, now);
    }
    void click(Rectangle r) { click(centre(r)); }
    // A match being played, as if started from the menus.
    void play(MatchMode mode = MatchMode::TurnBased) {
        game.match.state.mode = mode;
        game.navigation.appScreen = AppScreen::Playing;
        game.match.canResume = true;
    }
};

}  // namespace vandrel::test
