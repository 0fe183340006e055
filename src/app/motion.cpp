/*
 * Turns the game's focus, pause, page and panel state into the conditions the match clock tests,
 * then puts those conditions to a supposed next frame to tell whether the picture will change
 * without new input. Neither function alters the game.
 */
#include "app/motion.h"

#include "play/celebration.h"
#include "play/effects.h"

namespace vandrel {

ClockConditions clockConditions(const Game& game, const FrameTime& time) {
    ClockConditions clock;
    clock.focused = time.focused;
    clock.focusedBefore = game.focusedBefore;
    clock.screen = game.navigation.appScreen;
    clock.paused = game.match.paused;
    clock.elapsedMs = time.elapsedMs;
    clock.optionsOpen = game.navigation.optionsOpen;
    clock.replaysOpen = game.replays.page != ReplaysPage::Closed;
    clock.friendsOpen = game.friendsUi.state != FriendsPanel::None;
    clock.onlineScreenOpen = game.onlineUi.page != OnlinePage::None;
    return clock;
}

bool somethingMoves(const Game& game, bool focused) {
    FrameTime next;
    next.focused = focused;
    ClockConditions clock = clockConditions(game, next);
    clock.focusedBefore = focused;  // the next frame's view of this one
    const bool matchRuns = matchClockRuns(clock) && matchIsMoving(game.match, clock.screen);
    // Once its time reaches kVictorySeconds a celebration no longer counts, even if still due, so
    // the finished picture does not keep the loop awake.
    const bool celebrating =
        frameTimeCounts(clock) && celebrationDue(game.match, clock.screen) && game.match.celebration.time < kVictorySeconds;
    const SetupUi& setup = game.menus.setupUi;
    return matchRuns || celebrating || game.pointer.active() || setup.hold.holding || setup.densityDragging ||
           (focused && replaysMoving(game.replays));
}

}  // namespace vandrel
