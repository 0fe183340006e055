// Automatic orders of turn-based matches: a source keeps a reserve and, once in every
// planning phase, sends whatever it holds above it to its targets in shares.
#pragma once

#include <cstdint>
#include <vector>

#include "play/match.h"

namespace vandrel {

// The targets in the order of the tick's shuffle: an MT19937 seeded with the tick's low 32
// bits, one bounded draw per position by the 64-bit product rule. Depends only on the tick.
std::vector<int32_t> shuffledTargets(std::vector<int32_t> targets, int64_t tick);

// `surplus` split over `count` targets: the first surplus % count get one more. Shares end
// before the first that would be 0.
std::vector<int32_t> surplusShares(int32_t surplus, size_t count);

// Sends `amount` from `source` to `target` now and makes (or extends) the source's automatic
// order keeping `reserve`; an amount of 0 only adds the target. False when refused.
bool addAutomaticOrder(Match& match, int32_t source, int32_t target, int32_t amount, int32_t reserve);

// Lets every automatic order act once per tick value while a turn is being planned.
void runAutomaticOrders(Match& match);

// Launches a planned order of seat 1; online it also joins the turn's order list, which holds
// at most 60 orders. False when refused.
bool launchPlanned(Match& match, int32_t source, int32_t target, int32_t ships);
// A turn-based online room: the turn's order list has reached the room's limit.
bool orderListFull(const Match& match);

// Whether the match is in a planning phase: turn-based, no turn resolving, not over.
bool isPlanning(const GameState& state);

}  // namespace vandrel
