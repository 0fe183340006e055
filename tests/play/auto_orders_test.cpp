/*
 * These tests cover standing orders that send a planet's surplus ships to a list of targets at
 * each planning phase. The first two check the arithmetic alone: the shuffle of the targets by
 * tick and the split of the surplus. The others run runAutomaticOrders and addAutomaticOrder on a
 * small match and inspect planets, fleets and the order book. The book's lastTick ties them
 * together: orders act once per tick value, so a test must advance the tick before it can expect
 * another launch.
 */
#include "play/auto_orders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "input_fixture.h"

namespace vandrel {
namespace {

using testing::matchOn;
using testing::planetAt;

TEST(AutoOrders, ShuffleDependsOnlyOnTheTicksLowBits) {
    // Worked out independently from the generator's definition and the product rule.
    struct Case {
        int64_t tick;
        std::vector<int32_t> targets;
        std::vector<int32_t> shuffled;
    };
    // The tick (1 << 32) + 20 gives the same order as 20, so bits above the low 32 have no
    // influence. A single target and an empty list come back unchanged.
    const Case cases[] = {
        {0, {10, 11, 12}, {10, 12, 11}},
        {20, {10, 11, 12}, {10, 11, 12}},
        {40, {10, 11, 12}, {11, 12, 10}},
        {60, {10, 11, 12}, {11, 10, 12}},
        {(int64_t(1) << 32) + 20, {10, 11, 12}, {10, 11, 12}},
        {40, {0, 1, 2, 3, 4, 5}, {4, 2, 0, 1, 5, 3}},
        {123456789, {0, 1, 2, 3, 4, 5}, {4, 1, 3, 5, 0, 2}},
        {40, {7}, {7}},
        {40, {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(shuffledTargets(c.targets, c.tick), c.shuffled) << c.tick;
}

TEST(AutoOrders, SurplusSharesStopAtTheFirstEmptyShare) {
    // 7 / 3 is 2 with 1 left over, so the first share gets the extra ship: 3, 2, 2. With 2 ships
    // for 3 targets the list has two entries rather than a trailing zero, so it can be shorter
    // than the number of targets.
    EXPECT_EQ(surplusShares(7, 3), (std::vector<int32_t>{3, 2, 2}));
    EXPECT_EQ(surplusShares(6, 3), (std::vector<int32_t>{2, 2, 2}));
    EXPECT_EQ(surplusShares(2, 3), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(surplusShares(0, 3), (std::vector<int32_t>{}));
    EXPECT_EQ(surplusShares(5, 0), (std::vector<int32_t>{}));
}

// Planet 0 is the source; 1, 2 and 3 are its targets A, B and C.
Match threeTargets(int32_t sourceShips) {
    return matchOn({planetAt(0, 0, 1, sourceShips), planetAt(200, 0, 0, 3), planetAt(0, 200, 2, 4),
                    planetAt(200, 200, 1, 6)});
}

std::map<uint64_t, int32_t> pendingShipsByTarget(const GameState& state) {
    std::map<uint64_t, int32_t> sent;
    // Fleets launched at an earlier tick are left out, so the sums hold just this turn's launches.
    for (const Fleet& fleet : state.fleets)
        if (fleet.launchTick == state.tick) sent[fleet.target] += fleet.ships;
    return sent;
}

TEST(AutoOrders, SurplusAboveTheKeepGoesOutInShuffledShares) {
    for (int64_t tick : {int64_t(0), int64_t(40)}) {
        Match match = threeTargets(12);
        match.state.tick = tick;
        // Keep 5, peak 12: the planet's 12 ships leave a surplus of 7, split 3, 2, 2 at both
        // ticks. The shuffle decides which target gets the 3.
        match.orderBook.orders[0] = AutoOrder{5, 12, {1, 2, 3}};
        runAutomaticOrders(match);
        EXPECT_EQ(match.state.planets[0].ships, 5);

        std::vector<int32_t> order = shuffledTargets({1, 2, 3}, tick);
        std::map<uint64_t, int32_t> sent = pendingShipsByTarget(match.state);
        EXPECT_EQ(sent[uint64_t(order[0])], 3) << tick;
        EXPECT_EQ(sent[uint64_t(order[1])], 2) << tick;
        EXPECT_EQ(sent[uint64_t(order[2])], 2) << tick;
        ASSERT_EQ(match.state.fleets.size(), 3u);
        EXPECT_EQ(match.state.fleets[0].target, uint64_t(order[0]));  // launched in shuffled order
    }
}

TEST(AutoOrders, ActOncePerTickValueAndOnlyWhilePlanning) {
    Match match = threeTargets(12);
    match.orderBook.orders[0] = AutoOrder{5, 12, {1}};
    runAutomaticOrders(match);
    EXPECT_EQ(match.state.fleets.size(), 1u);
    // With 20 ships there would be 15 to send, so an unchanged fleet count shows that the tick
    // check stopped the run. The peak staying at 12 shows that it stopped before looking at the
    // ships.
    match.state.planets[0].ships = 20;
    runAutomaticOrders(match);  // same tick: nothing more
    EXPECT_EQ(match.state.fleets.size(), 1u);
    EXPECT_EQ(match.orderBook.orders[0].peak, 12);

    match.state.commitTurn();
    runAutomaticOrders(match);  // resolving: nothing
    // A run during resolving must not move lastTick either.
    EXPECT_EQ(match.orderBook.lastTick, 0);
    while (match.state.resolveTicksLeft > 0) match.state.advance(100);
    ASSERT_EQ(match.state.tick, 20);
    // Read before the run, since the launch brings the planet back down to its keep of 5.
    const int32_t ships = match.state.planets[0].ships;
    runAutomaticOrders(match);
    EXPECT_EQ(match.orderBook.lastTick, 20);
    EXPECT_EQ(match.orderBook.orders[0].peak, std::max(12, ships));
    EXPECT_EQ(match.state.planets[0].ships, 5);
}

TEST(AutoOrders, LostSourcesLoseTheirOrders) {
    Match match = threeTargets(12);
    match.orderBook.orders[0] = AutoOrder{5, 12, {1}};
    // Planet 3 still belongs to seat 1, so this order must survive while the one on the captured
    // planet 0 is dropped.
    match.orderBook.orders[3] = AutoOrder{1, 6, {1}};
    match.state.planets[0].owner = 2;
    runAutomaticOrders(match);
    EXPECT_EQ(match.orderBook.orders.count(0), 0u);
    EXPECT_EQ(match.orderBook.orders.count(3), 1u);
}

TEST(AutoOrders, AddingAnOrderSendsNowAndActsFromTheNextPlanningPhase) {
    Match match = threeTargets(12);
    runAutomaticOrders(match);  // the run loop has already let the orders act at this tick
    // Sending 7 of 12 ships leaves exactly the reserve of 5, which becomes the order's keep. The
    // peak records the 12 ships held before the launch.
    ASSERT_TRUE(addAutomaticOrder(match, 0, 1, 7, 5));
    EXPECT_EQ(match.state.planets[0].ships, 5);
    const AutoOrder& order = match.orderBook.orders[0];
    EXPECT_EQ(order.keep, 5);
    EXPECT_EQ(order.peak, 12);
    EXPECT_EQ(order.targets, std::vector<int32_t>{1});

    // A second target with no ships joins the order; with ships it is refused.
    EXPECT_TRUE(addAutomaticOrder(match, 0, 2, 0, 5));
    // Adding the same target again succeeds but does not list it twice.
    EXPECT_TRUE(addAutomaticOrder(match, 0, 2, 0, 5));
    EXPECT_EQ(match.orderBook.orders[0].targets, (std::vector<int32_t>{1, 2}));
    // Planet 0 still has 5 ships, so sending 1 and keeping 4 would add up; the refusal is not for
    // lack of ships.
    EXPECT_FALSE(addAutomaticOrder(match, 0, 3, 1, 4));

    // This gives a surplus of 4 over the keep, so the run below would launch if the order were
    // allowed to act in this phase.
    match.state.planets[0].ships = 9;
    runAutomaticOrders(match);
    EXPECT_EQ(match.state.fleets.size(), 1u);  // not again in the phase it was made in
}

TEST(AutoOrders, AddingRefusesWhatCannotBePlanned) {
    struct Case {
        const char* what;
        int32_t source, target, amount, reserve;
        void (*change)(Match&);
    };
    // The last three rows ask for 2 ships with a reserve of 5, which 12 ships can cover, so the
    // refusal comes from the changed match state. A refused call must leave both the order book
    // and the planet's ships untouched.
    const Case cases[] = {
        {"a negative reserve", 0, 1, 2, -1, nullptr},
        {"the source as target", 0, 0, 0, 5, nullptr},
        {"a target off the map", 0, 9, 0, 5, nullptr},
        {"a foreign source", 2, 1, 0, 1, nullptr},
        {"more ships than the source has", 0, 1, 13, 0, nullptr},
        {"a resolving turn", 0, 1, 2, 5, [](Match& m) { m.state.startResolving(); }},
        {"a real-time match", 0, 1, 2, 5, [](Match& m) { m.state.mode = MatchMode::RealTime; }},
        {"a finished match", 0, 1, 2, 5, [](Match& m) { m.state.gameOver = true; }},
    };
    for (const Case& c : cases) {
        Match match = threeTargets(12);
        if (c.change) c.change(match);
        EXPECT_FALSE(addAutomaticOrder(match, c.source, c.target, c.amount, c.reserve)) << c.what;
        EXPECT_TRUE(match.orderBook.orders.empty()) << c.what;
        EXPECT_EQ(match.state.planets[0].ships, 12) << c.what;
    }
}

}  // namespace
}  // namespace vandrel
