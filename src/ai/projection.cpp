/*
 * Does the garrison arithmetic behind the rivals' plans. Two functions step through a list of
 * landings sorted by arrival, adding production between them: one yields the final owner and
 * ships, the other the worst shortfall. The rest size a fleet against route losses and build the
 * probe used to ask for them.
 */
#include "ai/projection.h"

#include <algorithm>

namespace vandrel {

Garrison projectArrivals(Garrison planet, int32_t production, const std::vector<Fleet>& arrivals,
                         int64_t from, int64_t until) {
    int64_t prev = from + 1;
    for (const Fleet& f : arrivals) {
        if (f.arrivalTick > until) continue;
        if (planet.owner != 0) planet.ships += productionTicks(prev, f.arrivalTick) * production;
        landFleet(planet.owner, planet.ships, f.seat, f.ships);
        prev = f.arrivalTick;
    }
    // Adds the growth after the last landing. When until equals from, prev is already past it and
    // nothing is added.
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
        // Keeps the lowest point, not the final balance: without production, landings of -20, +5
        // and -10 give 25.
        deficit = std::max(deficit, -balance);
    }
    return deficit;
}

int32_t smallestSufficientFleet(const GameState& state, const ProbeLosses& losses, int64_t required, int32_t offer) {
    if (state.fields.empty()) return int32_t(std::min<int64_t>(required, offer));
    // With losses of at most 100% a fleet never lands with fewer ships for sailing with more,
    // so when the whole offer falls short every probe of the bisection does: it ends at the offer.
    const bool monotone = std::all_of(losses.charges.begin(), losses.charges.end(),
                                      [](const ProbeLosses::Charge& c) { return c.loss <= 100; });
    if (monotone && landingShips(losses, offer) < required) return offer;
    // The bisection lowers hi only to a count that was enough, so hi stays at the offer if none
    // was.
    int32_t lo = 0, hi = offer;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (landingShips(losses, mid) < required)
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
