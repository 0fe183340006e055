/*
 * Chooses orders from a board and writes orders as the text that a TURN request ends with.
 */
#include "test_player.h"

namespace vandrel::test {

std::vector<TurnOrder> greedyOrders(const GameState& state, size_t limit) {
    std::vector<TurnOrder> orders;
    // The planet count stands for "none found yet"; if it remains, no orders are given. On equal
    // ships the lower index wins.
    size_t weakest = state.planets.size();
    for (size_t i = 0; i < state.planets.size(); ++i)
        if (state.planets[i].owner != 1 && (weakest == state.planets.size() || state.planets[i].ships < state.planets[weakest].ships))
            weakest = i;
    if (weakest == state.planets.size()) return orders;
    for (size_t i = 0; i < state.planets.size() && orders.size() < limit; ++i)
        if (state.planets[i].owner == 1 && state.planets[i].ships >= 2)
            orders.push_back({int32_t(i), int32_t(weakest), state.planets[i].ships - 1});
    return orders;
}

// One order of 7 ships from planet 2 to 5 gives " 1 2 5 7"; no orders give " 0".
std::string turnFields(const std::vector<TurnOrder>& orders) {
    std::string out = " " + std::to_string(orders.size());
    for (const TurnOrder& o : orders)
        out += " " + std::to_string(o.source) + " " + std::to_string(o.target) + " " + std::to_string(o.ships);
    return out;
}

}  // namespace vandrel::test
