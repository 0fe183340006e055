// The game's arithmetic rules, in one place for the simulation, the rival AIs' projections and
// the server's referee: the turn length, production, landings and the rivals' pace.
#pragma once

#include <climits>
#include <cstdint>
#include <algorithm>

#include "sim/records.h"

namespace vandrel {

inline constexpr int64_t kTurnTicks = 20;

// Every owned planet produces on the ticks that are multiples of the turn length.
inline bool isProductionTick(int64_t tick) { return tick % kTurnTicks == 0; }

// Productions among the ticks a, a + 1, ..., b - 1 (a >= 1).
inline int64_t productionTicks(int64_t a, int64_t b) { return (b - 1) / kTurnTicks - (a - 1) / kTurnTicks; }

// A garrison of the real board saturates at the largest ship count; projections count in 64 bits.
inline int32_t addShips(int32_t garrison, int64_t ships) {
    return int32_t(std::min<int64_t>(INT32_MAX, garrison + ships));
}
inline int64_t addShips(int64_t garrison, int64_t ships) { return garrison + ships; }

// A fleet of `seat` with `ships` lands on a planet held by `owner` with `garrison` ships: its own
// planet is reinforced; a foreign one is taken when the fleet outnumbers the garrison (ties hold).
template <class Ships>
void landFleet(int32_t& owner, Ships& garrison, int32_t seat, int32_t ships) {
    if (owner == seat) {
        garrison = addShips(garrison, ships);
    } else if (ships > garrison) {
        owner = seat;
        garrison = ships - garrison;
    } else {
        garrison -= ships;
    }
}

// In real time the rival seats act on the ticks that are multiples of this.
inline int64_t rivalActPeriod(Difficulty difficulty) { return difficulty == Difficulty::Easy ? 60 : 25; }
inline bool rivalActsAt(int64_t tick, Difficulty difficulty) { return tick % rivalActPeriod(difficulty) == 0; }

// In a turn-based commit Easy rivals plan only every other turn (the odd ones).
inline bool rivalsPlanTurn(int64_t turnNumber, Difficulty difficulty) {
    return difficulty != Difficulty::Easy || turnNumber % 2 == 1;
}

// The seat whose orders go `position`-th (from 0) in a turn of `seatCount` seats (1..seatCount):
// the first seat rotates with the turn number.
inline int32_t seatInTurnOrder(int64_t turnNumber, int32_t seatCount, int32_t position) {
    return int32_t((turnNumber % seatCount + position) % seatCount) + 1;
}

}  // namespace vandrel
