// Which screen is shown and receives the pointer, and what reaches it: clicks go first to the
// update dialog, then the friends screen, the end-of-match button, the corner buttons, the
// Options panel, and then the current screen.
#pragma once

#include <cstdint>
#include <optional>

#include "app/game.h"
#include "menus/setup_ui.h"
#include "play/pointer_event.h"

namespace vandrel {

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

// The set-up record the set-up panel shows now, and how.
CustomSetup& shownSetup(Game& game);
SetupContext setupContext(const Game& game);
bool setupOnScreen(const Game& game);

// The Friends and Pilot buttons are shown on the menus and over a settled match.
bool cornerButtonsShown(const Game& game);

// A match on the play screen that has not ended.
bool matchRunning(const Game& game);
// A celebration, the replays screen, Options or an online room is up: the friends screen waits.
bool friendsWouldCover(const Game& game);
// Shows the friend or map of the pending launch intent once no match or other screen is in the
// way; true when it did.
bool showPendingIntent(Game& game);

// Where the finished match on screen shows "Save replay" / "View replays", if at all.
std::optional<Rectangle> endOfMatchButtonNow(const Game& game);
// The number of the online match on screen, 0 for a local match.
int32_t runningOnlineMatch(const Game& game);

// One pointer event in canvas units, at `nowMs`.
void routeEvent(Game& game, const PointerEvent& event, int64_t nowMs);

// The screens' own work of each frame: the set-up panel's held planet button steps on while
// the set-up stays on screen with nothing over it, focused, frames keep coming and the
// pointer stays down.
void stepScreens(Game& game, const FrameTime& time);

// Draws the current screen and the overlays over it.
void drawScreens(Game& game);

}  // namespace vandrel
