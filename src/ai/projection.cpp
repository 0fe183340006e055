#include "ai/projection.h"

#include <algorithm>

namespace vandrel {

Garrison projectArrivals(Garrison planet, int32_t production, const std::vector<Fleet>& arrivals,
                         int64_t from, int64_t until) {
    int64_t prev = from + 1;
    for (const Fleet& f : arrivals) {
        if (f.arrivalTick > until) continue;
        if (planet.owner != 0) planet.ships += productionTicks(prev, f.arrivalTick) * production;
        if (planet.owner == f.seat) {
            planet.ships += f.ships;
        } else if (f.ships > planet.ships) {
            planet.owner = f.seat;
            planet.ships = f.ships - planet.ships;
        } else {
            planet.ships -= f.ships;
        }
        prev = f.arrivalTick;
    }
    if (planet.owner != 0 && until >= prev) planet.ships += productionTicks(prev, until) * production;
    return planet;
}

int64_t arrivalDeficit(const std::vector<Fleet>& arrivals, int32_t seat, int32_t production, int64_t after,
                       int64_t countFrom) {
    int64_t balance = 0, deficit = 0, prev = countFrom;
    for (const Fleet& f : arrivals) {
        if (f.arrivalTick <= after) continue;
        balance += (f.seat == seat ? f.ships : -int64_t(f.ships)) + productionTicks(prev, f.arrivalTick) * production;
        prev = f.arrivalTick;
        deficit = std::max(deficit, -balance);
    }
    return deficit;
}

int32_t smallestSufficientFleet(GameState& state, Fleet probe, int64_t required, int32_t offer) {
    if (state.fields.empty()) return int32_t(std::min<int64_t>(required, offer));
    int32_t lo = 0, hi = offer;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        probe.ships = mid;
        if (state.predictedArrivalShips(probe) < required)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

Fleet makeProbe(GameState& state, int32_t seat, uint64_t source, uint64_t target, int32_t ships) {
    return {seat, source, target, ships, state.tick, state.tick + state.travelTicks(source, target)};
}

}  // namespace vandrel
