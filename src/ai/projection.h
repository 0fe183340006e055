// Garrison arithmetic shared by the rival levels: production counts, playing landings forward,
// and the smallest fleet that still arrives strong enough.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/game_state.h"

namespace vandrel {

struct Garrison {
    int32_t owner = 0;
    int64_t ships = 0;
};

// The planet as it stands at tick `until` after every fleet of `arrivals` (sorted by arrival)
// that lands no later than that, starting from tick `from`; landings follow the simulation's rule.
Garrison projectArrivals(Garrison planet, int32_t production, const std::vector<Fleet>& arrivals,
                         int64_t from, int64_t until);

// The largest shortfall the seat's garrison would meet through the arrivals landing after tick
// `after` (0 when it never falls short): the seat's fleets add, all others subtract, and the
// planet's production counts from tick `countFrom` on.
int64_t arrivalDeficit(const std::vector<Fleet>& arrivals, int32_t seat, int32_t production, int64_t after,
                       int64_t countFrom);

// The fewest ships (at most `offer`) that land with `required` after the losses of `losses`;
// `offer` when even that falls short. On a map without fields that is min(required, offer).
int32_t smallestSufficientFleet(const GameState& state, const ProbeLosses& losses, int64_t required, int32_t offer);

// A fleet record made only to ask for its predicted landing strength.
Fleet makeProbe(GameState& state, int32_t seat, uint64_t source, uint64_t target, int32_t ships);

}  // namespace vandrel
