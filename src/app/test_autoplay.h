// A switch for end-to-end tests only: with VANDREL_TEST_AUTOPLAY set to a level ("Easy",
// "Medium", "Hard" or "VeryHard"), the rival AI of that level plays seat 1 of a local
// turn-based match and ends each of its turns, so a test can watch a match to its end.
#pragma once

#include <optional>

#include "play/match.h"

namespace vandrel {

// The level from the environment, read at the first call.
std::optional<Difficulty> autoplayLevel();

// Plans seat 1's orders and commits the turn when the match waits for the player.
void autoplaySeatOne(Match& match, AppScreen appScreen, Difficulty level);

}  // namespace vandrel
