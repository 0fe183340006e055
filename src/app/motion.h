// Whether the match clock and the celebration may run this frame, and whether anything on
// screen changes by itself, so that the run loop must not sleep.
#pragma once

#include "app/game.h"
#include "play/match_clock.h"

namespace vandrel {

ClockConditions clockConditions(const Game& game, const FrameTime& time);

// Something changes by itself from frame to frame while the window keeps its focus: a match
// whose clock can run, a celebration that can advance, a held or dragged control. A match or
// a celebration whose clock cannot run (no focus; for the match also paused or under the
// Options panel) does not.
bool somethingMoves(const Game& game, bool focused);

}  // namespace vandrel
