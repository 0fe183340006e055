/*
 * Works out one amount for the largest selected garrison, from a keep or from the percentage, then
 * derives each planet's share from it. Outside Auto mode planets send that same amount; in Auto
 * mode they hold back the same reserve.
 */
#include "play/send_amounts.h"

#include <algorithm>
#include <cmath>

namespace vandrel {

int64_t roundHalfAway(double value) { return int64_t(std::llround(value)); }

SendAmounts sendAmounts(const Match& match, const PlayView& playView) {
    const std::vector<Planet>& planets = match.state.planets;
    const std::map<int32_t, AutoOrder>& orders = match.orderBook.orders;
    SendAmounts amounts;
    amounts.perPlanet.assign(planets.size(), 0);

    std::vector<int32_t> selected;
    for (int32_t index : playView.selection)
        if (index >= 0 && size_t(index) < planets.size()) selected.push_back(index);
    if (selected.empty()) return amounts;

    auto orderOf = [&](int32_t planet) -> const AutoOrder* {
        auto found = orders.find(planet);
        return found == orders.end() ? nullptr : &found->second;
    };

    int32_t m = 0;
    for (int32_t index : selected) {
        m = std::max(m, planets[size_t(index)].ships);
        if (!playView.autoMode) continue;
        if (const AutoOrder* order = orderOf(index)) {
            m = std::max(m, order->peak);
            if (!amounts.keep) amounts.keep = order->keep;
        }
    }
    amounts.largest = m;

    int64_t a = 0;
    const int64_t percent = roundHalfAway(playView.fleetPercent);
    if (amounts.keep) {
        // A keep above m makes this negative, which the loop below turns into sends of 0.
        a = int64_t(m) - *amounts.keep;
    } else if (selected.size() == 1 && m > 0 && percent > 0) {
        // Rounds down but sends at least one ship: 7 ships at 50% give 3, where the branch below
        // would give 4.
        a = std::max<int64_t>(1, int64_t(m) * percent / 100);
    } else {
        a = roundHalfAway(double(m) * playView.fleetPercent / 100.0);
    }
    amounts.amount = int32_t(a);

    for (int32_t index : selected) {
        const int32_t ships = planets[size_t(index)].ships;
        int64_t send = 0;
        // Without Auto mode a planet sends a, capped by its ships. In Auto mode, with m 100 and a
        // 60, a planet of 70 sends 30 and keeps 40; one with an automatic order stays at 0.
        if (!playView.autoMode)
            send = std::max<int64_t>(0, std::min<int64_t>(a, ships));
        else if (!orderOf(index))
            send = std::max<int64_t>(0, a + ships - m);
        amounts.perPlanet[size_t(index)] = int32_t(send);
        amounts.total += send;
    }
    return amounts;
}

}  // namespace vandrel
