// The clock that feeds the simulation from real time: continuously at 10 ticks a second in
// real-time matches, at 20 ticks a second while a committed turn resolves, and not at all
// while a turn-based match is being planned. It also turns landings into notices.
#pragma once

#include <cstdint>

#include "play/match.h"

namespace vandrel {

// Seconds a landing notice stays on screen.
inline constexpr float kRepelledNoticeSeconds = 2.2f;
inline constexpr float kCaptureNoticeSeconds = 2.8f;
float noticeLifetime(const Impact& impact);
// Every notice grows older by the time; those past their lifetime go.
void ageNotices(Match& match, int64_t elapsedMs);

// What the run loop knows when it decides whether to feed the clock this frame.
struct ClockConditions {
    bool focused = false;         // this frame
    bool focusedBefore = false;   // the previous frame
    AppScreen screen = AppScreen::MainMenu;
    bool paused = false;
    int64_t elapsedMs = 0;
    bool onlineScreenOpen = false;  // an online match keeps running under the overlays
    bool optionsOpen = false;
    bool friendsOpen = false;
    bool replaysOpen = false;
};

// Focused in this frame and the previous one, and a frame of less than a second: a frame of a
// second or more (a stall, a window drag, a return from elsewhere) is not fed, so nothing
// timed jumps. The victory celebration runs on this alone.
bool frameTimeCounts(const ClockConditions& conditions);
// The match clock also needs the play screen, no pause and no overlay that stops it.
bool matchClockRuns(const ClockConditions& conditions);

// One frame of the clock, `elapsedMs` after the previous one.
void updateMatch(Match& match, int64_t elapsedMs);

// A server-driven real-time match takes a new authoritative state; when it continues the same
// match, fleets go on from where they were drawn instead of jumping back.
void adoptServerState(Match& match, GameState newState, bool continuesMatch);

}  // namespace vandrel
