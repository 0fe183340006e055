#include "ai/hard_plan.h"

#include <algorithm>

#include "ai/projection.h"

namespace vandrel {

namespace {

bool arrivesEarlier(const Fleet& a, const Fleet& b) { return a.arrivalTick < b.arrivalTick; }

// Every fleet in flight with the ships it will still have on landing, per target planet.
std::vector<std::vector<Fleet>> incomingLists(GameState& state) {
    std::vector<std::vector<Fleet>> incoming(state.planets.size());
    for (size_t i = 0; i < state.fleets.size(); ++i) {
        const int32_t ships = state.predictedArrivalShips(i);
        if (ships <= 0) continue;
        Fleet f = state.fleets[i];
        f.ships = ships;
        incoming[f.target].push_back(f);
    }
    for (std::vector<Fleet>& list : incoming) std::stable_sort(list.begin(), list.end(), arrivesEarlier);
    return incoming;
}

// What each own planet can give away and still survive everything already heading its way.
std::vector<int64_t> spareShips(const GameState& state, int32_t seat, const std::vector<std::vector<Fleet>>& incoming) {
    std::vector<int64_t> spare(state.planets.size(), 0);
    for (size_t p = 0; p < state.planets.size(); ++p) {
        const Planet& planet = state.planets[p];
        if (planet.owner != seat) continue;
        const int64_t deficit = arrivalDeficit(incoming[p], seat, planet.production, state.tick, state.tick + 1);
        spare[p] = planet.ships - std::max<int64_t>(2, deficit);
    }
    return spare;
}

}  // namespace

HardPlan hardPlan(GameState& state, int32_t seat) {
    HardPlan plan;
    const std::vector<std::vector<Fleet>> incoming = incomingLists(state);
    const std::vector<int64_t> spare = spareShips(state, seat, incoming);
    const int64_t now = state.tick;

    for (uint64_t t = 0; t < state.planets.size(); ++t) {
        const Planet& target = state.planets[t];
        const Garrison start{target.owner, target.ships};
        std::vector<Fleet> landings = incoming[t];
        const int64_t horizon = landings.empty() ? now : landings.back().arrivalTick;
        if (projectArrivals(start, target.production, landings, now, horizon).owner == seat) continue;

        std::vector<Fleet> candidates;
        for (uint64_t s = 0; s < state.planets.size(); ++s)
            if (s != t && spare[s] > 0) candidates.push_back(makeProbe(state, seat, s, t, int32_t(spare[s])));
        std::stable_sort(candidates.begin(), candidates.end(), arrivesEarlier);

        std::vector<Fleet> chosen;
        int64_t total = 0;
        for (Fleet c : candidates) {
            const Garrison then = projectArrivals(start, target.production, landings, now, c.arrivalTick);
            const int64_t deficit = arrivalDeficit(landings, seat, target.production, c.arrivalTick, c.arrivalTick);
            const int64_t need = then.owner == seat ? std::max<int64_t>(0, deficit - then.ships)
                                                    : std::max<int64_t>(1, deficit) + then.ships;
            const int32_t offer = c.ships;
            const int32_t arriving = state.predictedArrivalShips(c);
            if (arriving == 0) continue;
            if (need >= 1) {
                const int64_t margin = target.owner == 0 ? 0 : std::max<int64_t>(3, need / 4);
                c.ships = smallestSufficientFleet(state, c, need + margin, offer);
                chosen.push_back(c);
                total += c.ships;
            }
            if (need <= arriving) {
                const double weight = target.owner == 0 ? 1.0 : target.owner == seat ? 2.5 : 2.0;
                const double score =
                    double(target.production) * weight / (double(c.arrivalTick - now) + 8.0 + double(total) * 1.6);
                if (score > plan.score && !chosen.empty()) plan = {chosen, score};
                break;
            }
            c.ships = state.predictedArrivalShips(c);
            const auto at = std::upper_bound(landings.begin(), landings.end(), c, arrivesEarlier);
            landings.insert(at, c);
        }
    }
    return plan;
}

void hardAct(GameState& state, int32_t seat) {
    for (size_t i = 0; i < state.planets.size(); ++i) {
        const HardPlan plan = hardPlan(state, seat);
        if (plan.orders.empty()) return;
        for (const Fleet& order : plan.orders) state.launch(seat, order.source, order.target, order.ships);
    }
}

}  // namespace vandrel
