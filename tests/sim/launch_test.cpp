// launch and cancelOrdersFrom: what is refused, and what an accepted order changes.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "sim/snapshot.h"
#include "sim_test_support.h"

namespace vandrel {
namespace {

using test::planet;

using LaunchTest = test::NoRivalsTest;

// Seat 1 and seat 2 each hold a planet 70 units from the other; a neutral one lies aside.
GameState duel(MatchMode mode = MatchMode::TurnBased) {
    // The distance of 70 units takes 10 ticks, and each seat's garrison of 10 is the limit for a
    // single order.
    return test::makeState(mode, {planet("Home", 0, 0, 1, 10, 2), planet("Rival", 70, 0, 2, 10, 2),
                                  planet("Free", 0, 70, 0, 5, 3)});
}

// The setup runs on a fresh duel before the order is given, so a case can combine one forbidden
// condition with an order that would otherwise be accepted.
struct Refusal {
    const char* label;
    std::function<void(GameState&)> setup;
    int32_t seat;
    uint64_t source;
    uint64_t target;
    int32_t ships;
};

TEST_F(LaunchTest, RefusesInvalidOrdersAndChangesNothing) {
    // The largest index turns into -1 when made signed and wraps to 0 when one is added, so a
    // bounds check using either would let it through.
    const uint64_t huge = std::numeric_limits<uint64_t>::max();
    const auto none = [](GameState&) {};
    // The two cases with seat 2 show that a defeated local player and a remote state that is
    // resolving block rival seats too. Seat 0 orders from planet 2, which is neutral, so matching
    // the owner to the seat is not enough to refuse it.
    const std::vector<Refusal> refusals = {
        {"game over", [](GameState& s) { s.gameOver = true; s.winner = 2; }, 1, 0, 2, 5},
        {"local player defeated", [](GameState& s) { s.localDefeated = true; }, 2, 1, 2, 5},
        {"seat 0", none, 0, 2, 0, 1},
        {"source not a planet", none, 1, 3, 0, 1},
        {"source far out of range", none, 1, huge, 0, 1},
        {"target not a planet", none, 1, 0, 3, 1},
        {"target far out of range", none, 1, 0, huge, 1},
        {"to itself", none, 1, 0, 0, 1},
        {"seat 1 while resolving", [](GameState& s) { s.resolveTicksLeft = 5; }, 1, 0, 2, 5},
        {"remote state while resolving",
         [](GameState& s) { s.remote = true; s.resolveTicksLeft = 5; }, 2, 1, 2, 5},
        {"another seat's planet", none, 1, 1, 2, 5},
        {"a neutral planet", none, 1, 2, 0, 1},
        {"no ships", none, 1, 0, 2, 0},
        {"negative ships", none, 1, 0, 2, -1},
        {"more than the garrison", none, 1, 0, 2, 11},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.label);
        GameState s = duel();
        r.setup(s);
        // Comparing whole planets catches an order that is refused only after its ships have been
        // taken from the garrison.
        const std::vector<Planet> planetsBefore = s.planets;
        EXPECT_FALSE(s.launch(r.seat, r.source, r.target, r.ships));
        EXPECT_EQ(s.planets, planetsBefore);
        EXPECT_TRUE(s.fleets.empty());
    }
}

TEST_F(LaunchTest, AcceptedOrderBecomesAFleetAndTakesItsShipsAtOnce) {
    GameState s = duel(MatchMode::RealTime);
    s.tick = 7;
    ASSERT_TRUE(s.launch(1, 0, 1, 4));
    ASSERT_EQ(s.fleets.size(), 1u);
    // Launched at tick 7 over 70 units, which take 10 ticks, the fleet arrives at tick 17.
    EXPECT_EQ(s.fleets[0], (Fleet{1, 0, 1, 4, 7, 17}));
    EXPECT_EQ(s.planets[0].ships, 6);

    // The overload taking a FleetOrder follows the same rules. Sending all 6 remaining ships is
    // allowed, since only more than the garrison is refused.
    ASSERT_TRUE(s.launch(FleetOrder{1, 0, 2, 6}));
    EXPECT_EQ(s.planets[0].ships, 0);
    EXPECT_EQ(s.planets[0].owner, 1);  // emptied, still held
    EXPECT_EQ(s.fleets.size(), 2u);
}

// The resolve blocks seat 1 only, as long as the state is not remote; the same resolveTicksLeft of
// 5 makes an order of seat 1 fail in the refusal cases.
TEST_F(LaunchTest, RivalSeatsMayLaunchWhileALocalTurnResolves) {
    GameState s = duel();
    s.resolveTicksLeft = 5;
    EXPECT_TRUE(s.launch(2, 1, 2, 5));
    EXPECT_EQ(s.planets[1].ships, 5);
}

TEST_F(LaunchTest, LaunchEmptiesTheArrivalCache) {
    // The field lies far from all routes between these planets, so the predicted 4 ships are
    // simply those sent.
    GameState s = test::makeState(MatchMode::RealTime,
                                  {planet("A", 0, 0, 1, 10), planet("B", 70, 0, 2, 10),
                                   planet("C", 0, 70, 0, 5)},
                                  {test::field("far", 900, 900, 50, 0, 0, 10)});
    ASSERT_TRUE(s.launch(1, 0, 1, 4));
    EXPECT_EQ(s.predictedArrivalShips(size_t(0)), 4);
    EXPECT_EQ(s.arrivalCache.size(), 1u);
    // A new fleet can change what others lose in shared fields, so the launch drops the whole
    // cache instead of adding an entry.
    ASSERT_TRUE(s.launch(1, 0, 2, 4));
    EXPECT_TRUE(s.arrivalCache.empty());
}

// Seat 1 has two planets with pending orders; seat 2 has one pending order.
GameState planningWithOrders() {
    // Planet A's two orders, of 10 and 7 ships, are separated by B's order in the fleet list, so
    // cancelling them has to remove fleets that are not neighbours. A is left with 50 - 17 = 33
    // ships.
    GameState s = test::makeState(MatchMode::TurnBased,
                                  {planet("A", 0, 0, 1, 50), planet("B", 100, 0, 1, 50),
                                   planet("C", 0, 100, 2, 50), planet("D", 300, 300, 0, 9)});
    EXPECT_TRUE(s.launch(1, 0, 3, 10));
    EXPECT_TRUE(s.launch(1, 1, 3, 5));
    EXPECT_TRUE(s.launch(1, 0, 2, 7));
    EXPECT_TRUE(s.launch(2, 2, 3, 4));
    return s;
}

TEST_F(LaunchTest, CancelOrdersFromGivesBackEveryLocalOrderOfThatPlanet) {
    GameState s = planningWithOrders();
    EXPECT_EQ(s.planets[0].ships, 33);
    ASSERT_TRUE(s.cancelOrdersFrom(0));
    EXPECT_EQ(s.planets[0].ships, 50);
    // The surviving orders must keep their relative order. Their arrival ticks are copied from the
    // result, so the comparison is about which fleets remain and their other fields.
    const std::vector<Fleet> rest = {Fleet{1, 1, 3, 5, 0, s.fleets[0].arrivalTick},
                                     Fleet{2, 2, 3, 4, 0, s.fleets[1].arrivalTick}};
    EXPECT_EQ(s.fleets, rest);
    EXPECT_FALSE(s.cancelOrdersFrom(0));  // nothing left there
}

TEST_F(LaunchTest, CancelOrdersFromEmptiesTheArrivalCache) {
    GameState s = planningWithOrders();
    s.fields = {test::field("far", 900, 900, 50, 0, 0, 10)};
    s.predictedArrivalShips(size_t(0));
    // Without a filled cache at this point the last check would pass even if the cancel cleared
    // nothing.
    ASSERT_FALSE(s.arrivalCache.empty());
    ASSERT_TRUE(s.cancelOrdersFrom(1));
    EXPECT_TRUE(s.arrivalCache.empty());
}

// cancelOrdersFrom takes no seat and acts for seat 1, so planet 2 is refused although seat 2 has a
// pending order there. Planet 3 has no orders, and 4 is the first index past the end.
TEST_F(LaunchTest, CancelOrdersFromRefusals) {
    const std::vector<std::pair<const char*, std::function<bool(GameState&)>>> refusals = {
        {"rival's planet", [](GameState& s) { return s.cancelOrdersFrom(2); }},
        {"planet without orders", [](GameState& s) { return s.cancelOrdersFrom(3); }},
        {"not a planet", [](GameState& s) { return s.cancelOrdersFrom(4); }},
        {"far out of range",
         [](GameState& s) { return s.cancelOrdersFrom(std::numeric_limits<uint64_t>::max()); }},
        {"while resolving",
         [](GameState& s) { s.resolveTicksLeft = 3; return s.cancelOrdersFrom(0); }},
        {"real time", [](GameState& s) { s.mode = MatchMode::RealTime; return s.cancelOrdersFrom(0); }},
        {"game over",
         [](GameState& s) { s.gameOver = true; s.winner = 1; return s.cancelOrdersFrom(0); }},
        {"local player defeated",
         [](GameState& s) { s.localDefeated = true; return s.cancelOrdersFrom(0); }},
    };
    for (const auto& [label, attempt] : refusals) {
        SCOPED_TRACE(label);
        // Several attempts change the mode or a flag before cancelling, so each needs its own
        // state.
        GameState s = planningWithOrders();
        const std::vector<Fleet> fleetsBefore = s.fleets;
        const std::vector<Planet> planetsBefore = s.planets;
        EXPECT_FALSE(attempt(s));
        EXPECT_EQ(s.fleets, fleetsBefore);
        EXPECT_EQ(s.planets, planetsBefore);
    }
}

TEST_F(LaunchTest, CancelOrdersFromLeavesFleetsOfEarlierTurnsFlying) {
    GameState s = test::makeState(MatchMode::TurnBased,
                                  {planet("A", 0, 0, 1, 50), planet("B", 100, 0, 2, 50),
                                   planet("C", 0, 2000, 0, 9)});
    // The target is 2000 units away, about 286 ticks, so this fleet is still flying when the turn
    // has been resolved at tick 20.
    ASSERT_TRUE(s.launch(1, 0, 2, 10));
    s.commitTurn();
    s.advance(2000);
    ASSERT_EQ(s.tick, 20);
    ASSERT_EQ(s.fleets.size(), 1u);
    EXPECT_FALSE(s.cancelOrdersFrom(0));
    // Both fleets now share seat, source and target; only the launch tick tells the pending order
    // from the older fleet. The cancel must take the one launched at tick 20 and leave the one
    // from tick 0.
    ASSERT_TRUE(s.launch(1, 0, 2, 5));
    ASSERT_TRUE(s.cancelOrdersFrom(0));
    ASSERT_EQ(s.fleets.size(), 1u);
    EXPECT_EQ(s.fleets[0].launchTick, 0);
}

}  // namespace
}  // namespace vandrel
