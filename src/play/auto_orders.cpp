/*
 * Keeps standing orders that send a planet's ships above a reserve to its targets, in the planning
 * phases of a turn-based match. addAutomaticOrder files an order under its source planet;
 * runAutomaticOrders later shuffles the targets, splits the surplus and sends each share through
 * launchPlanned, which also lists it for online play. The book's lastTick keeps the orders from
 * running twice in one tick.
 */
#include "play/auto_orders.h"

#include <algorithm>
#include <utility>

#include "sim/random.h"

namespace vandrel {

namespace {

bool ownPlanet(const GameState& state, int32_t planet) {
    return planet >= 0 && size_t(planet) < state.planets.size() && state.planets[size_t(planet)].owner == 1;
}

// A value below `bound` by the multiply-and-shift rule, redrawing the biased low products.
uint32_t boundedDraw(Mt19937& rng, uint32_t bound) {
    // For bound 6 this is 4: products whose low half is below 4 are redrawn, which leaves each
    // result from 0 to 5 equally many draws. bound must not be 0.
    const uint32_t threshold = (0u - bound) % bound;  // 2^32 mod bound
    uint64_t product;
    do {
        product = uint64_t(bound) * uint64_t(uint32_t(rng()));
    } while (uint32_t(product) < threshold);
    return uint32_t(product >> 32);
}

}  // namespace

bool isPlanning(const GameState& state) {
    return state.mode == MatchMode::TurnBased && state.resolveTicksLeft <= 0 && !state.gameOver &&
           !state.localDefeated;
}

std::vector<int32_t> shuffledTargets(std::vector<int32_t> targets, int64_t tick) {
    // Seeded by the tick alone, so the same targets at the same tick come out in the same order.
    Mt19937 rng(uint32_t(uint64_t(tick) & 0xffffffffu));
    // Each entry trades places with one at or before it, itself included.
    for (size_t i = 1; i < targets.size(); ++i) {
        const uint32_t j = boundedDraw(rng, uint32_t(i + 1));
        std::swap(targets[i], targets[j]);
    }
    return targets;
}

std::vector<int32_t> surplusShares(int32_t surplus, size_t count) {
    std::vector<int32_t> shares;
    if (count == 0 || surplus <= 0) return shares;
    const int64_t n = int64_t(count);
    for (int64_t i = 0; i < n; ++i) {
        // The remainder goes to the first shares: 7 ships over 3 targets give 3, 2 and 2. With 2
        // ships over 3 the list is just 1 and 1, shorter than count.
        const int64_t share = surplus / n + (i < surplus % n ? 1 : 0);
        if (share == 0) break;
        shares.push_back(int32_t(share));
    }
    return shares;
}

// An amount above 0 is launched at once and is allowed only with the planet's first order;
// otherwise the call just records the target. Later calls add targets but leave the first reserve
// in place. The book changes only after the launch has succeeded.
bool addAutomaticOrder(Match& match, int32_t source, int32_t target, int32_t amount, int32_t reserve) {
    GameState& state = match.state;
    if (!isPlanning(state) || !ownPlanet(state, source)) return false;
    if (target == source || target < 0 || size_t(target) >= state.planets.size()) return false;
    if (reserve < 0) return false;
    auto existing = match.orderBook.orders.find(source);
    const bool hasOrder = existing != match.orderBook.orders.end();
    if (hasOrder && amount > 0) return false;

    // Read before the launch, so that peak counts the ships about to leave.
    const int32_t shipsBefore = state.planets[size_t(source)].ships;
    if (amount > 0 && !launchPlanned(match, source, target, amount)) return false;

    AutoOrder& order = match.orderBook.orders[source];
    if (!hasOrder) {
        order.keep = reserve;
        order.peak = std::max(reserve, shipsBefore);
        // This planning phase's ships have just gone; the order first acts in the next one.
        match.orderBook.lastTick = state.tick;
    }
    if (std::find(order.targets.begin(), order.targets.end(), target) == order.targets.end())
        order.targets.push_back(target);
    return true;
}

bool launchPlanned(Match& match, int32_t source, int32_t target, int32_t ships) {
    constexpr size_t kMostListedOrders = 60;
    // A full list stops the launch itself, not just its listing.
    if (match.online.present && match.online.plannedOrders.size() >= kMostListedOrders) return false;
    if (!match.state.launch(1, uint64_t(source), uint64_t(target), ships)) return false;
    if (match.online.present) planOrder(match.online, {source, target, ships});
    return true;
}

bool orderListFull(const Match& match) {
    return match.online.present && !match.online.live &&
           match.online.plannedOrders.size() >= size_t(std::max(1, match.online.orderLimit));
}

void runAutomaticOrders(Match& match) {
    GameState& state = match.state;
    OrderBook& book = match.orderBook;
    if (!isPlanning(state) || book.lastTick == state.tick) return;
    book.lastTick = state.tick;

    for (auto it = book.orders.begin(); it != book.orders.end();) {
        const int32_t source = it->first;
        if (!ownPlanet(state, source)) {
            // A planet that was lost does not get its order back when it is won again.
            it = book.orders.erase(it);
            continue;
        }
        AutoOrder& order = it->second;
        const int32_t ships = state.planets[size_t(source)].ships;
        order.peak = std::max(order.peak, ships);
        // With 20 ships and 8 to keep, 12 are shared out; with 8 or fewer the order waits.
        if (ships > order.keep) {
            const std::vector<int32_t> targets = shuffledTargets(order.targets, state.tick);
            const std::vector<int32_t> shares = surplusShares(ships - order.keep, targets.size());
            // There may be fewer shares than targets, and the list may fill up on the way; the
            // shuffle then decides which targets go without this time.
            for (size_t i = 0; i < shares.size() && !orderListFull(match); ++i)
                launchPlanned(match, source, targets[i], shares[i]);
        }
        ++it;
    }
}

}  // namespace vandrel
