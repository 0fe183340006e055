// The victory celebration that replaces the play screen once seat 1 has won a real match and
// the last landings have faded, until the player presses "Yay!".
#pragma once

#include <raylib.h>

#include <cstdint>

#include "ui/draw_list.h"
#include "play/match.h"

namespace vandrel {

bool celebrationDue(const Match& match, AppScreen screen);

// Runs the celebration's clock by a frame; it stops at 5 seconds.
void advanceCelebration(Celebration& celebration, int64_t elapsedMs);

void buildCelebration(DrawList& list, const Celebration& celebration, const Texture2D& picture, Vector2 pointer);

// "Yay!" acknowledges the victory. True when the press was on it.
bool pressCelebration(Celebration& celebration, Vector2 point);

}  // namespace vandrel
