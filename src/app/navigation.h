// Which screen is up, what lies over it, and the questions that follow from both. Each feature
// keeps the page it is on (the campaign, replays, online and friends pages, named in their
// screens); the run loop's own choices, the menu or match under them, Options and quitting,
// are kept here. Presses and drawing walk the same overlay stack: presses front to back,
// drawing back to front.
#pragma once

#include <raylib.h>

#include <array>
#include <cstdint>
#include <optional>

#include "play/app_screen.h"

namespace vandrel {

struct Game;

// The run loop's own navigation state.
struct Navigation {
    AppScreen appScreen = AppScreen::MainMenu;  // the menu, the set-up or the match under the rest
    bool optionsOpen = false;    // the Options panel lies over the current screen
    bool quitRequested = false;  // the run loop ends after this frame
};

enum class Screen : int32_t {
    Celebration = 0,  // the victory celebration
    Replays,          // the replays screen: name dialog, list or player
    CustomSetup,      // the "Custom Game" set-up
    MainMenu,
    Campaign,         // a campaign page, or the result panel over a finished campaign match
    PlayScreen,
    MatchEnd,         // a settled custom match, dimmed, with "Play again?" over it
    Online,           // the online play screen (over a finished online match once it settles)
};

Screen currentScreen(const Game& game);
// "MainMenu", "MatchEnd", ...: the enumerator's name.
const char* screenName(Screen screen);

// What may lie over the current screen.
enum class Overlay : int32_t {
    UpdateDialog,      // takes every press while it is up
    FriendsPanel,      // takes every press while it is open
    FriendsNotice,     // the friends service's one-line notice; takes no press
    CornerButtons,     // the Friends and Pilot buttons; take presses on them
    EndOfMatchButton,  // "Save replay" / "View replays"; takes presses on it
    Options,           // takes every press while it is open
};

// The overlays shown now, front first.
struct OverlayStack {
    std::array<Overlay, 6> layers{};
    int32_t count = 0;
    void push(Overlay overlay) { layers[size_t(count++)] = overlay; }
    bool holds(Overlay overlay) const;
    const Overlay* begin() const { return layers.data(); }
    const Overlay* end() const { return layers.data() + count; }
};
OverlayStack overlaysNow(const Game& game);
const char* overlayName(Overlay overlay);
// An overlay that takes every press is up: the screen under it gets no drags either.
bool overlayTakesAllPresses(const OverlayStack& stack);

// The set-up panel is the current screen, as "Custom Game", the room form or "Play again?".
bool setupOnScreen(const Game& game);
// The Friends and Pilot buttons are shown on the menus and over a settled match.
bool cornerButtonsShown(const Game& game);
// Where the finished match on screen shows "Save replay" / "View replays", if at all.
std::optional<Rectangle> endOfMatchButtonNow(const Game& game);
// A match on the play screen that has not ended.
bool matchRunning(const Game& game);
// A celebration, the replays screen, Options or an online room is up: the friends screen waits.
bool friendsWouldCover(const Game& game);

}  // namespace vandrel
