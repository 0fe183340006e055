// Hard: spare ships and reserves, which targets it leaves alone, defence, joint attacks and the
// bisection on hazard maps.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ai/hard_plan.h"
#include "ai_test_maps.h"
#include "sim_test_support.h"

namespace vandrel {
namespace {

using test::planet;

// Seat 2's lone home, a neutral prize 70 units away and seat 1 far off.
GameState loneHome(int32_t homeShips, int32_t prizeShips) {
    return test::makeState(MatchMode::RealTime,
                           {planet("Home", 0, 0, 2, homeShips, 0), planet("Prize", 70, 0, 0, prizeShips, 3),
                            planet("Far", 0, 3000, 1, 900, 1), planet("Base", 0, 3070, 3, 900, 0)});
}

TEST(HardPlanTest, KeepsAReserveOfTwoOrWhatThreatsNeed) {
    const struct {
        int32_t threat;      // ships of a seat-3 fleet already flying at Home, 0 for none
        int32_t prizeShips;
        std::optional<int32_t> sent;
    } cases[] = {
        {0, 17, 18},  // 18 spare ships are exactly the need of 18
        {0, 18, std::nullopt},
        {10, 9, 10},  // a threat of 10 leaves 10 spare
        {10, 10, std::nullopt},
    };
    for (const auto& c : cases) {
        GameState state = loneHome(20, c.prizeShips);
        if (c.threat > 0) {
            ASSERT_TRUE(state.launch(3, 3, 0, c.threat));
        }
        const HardPlan plan = hardPlan(state, 2);
        SCOPED_TRACE(testing::Message() << "threat " << c.threat << ", prize " << c.prizeShips);
        if (!c.sent) {
            EXPECT_TRUE(plan.orders.empty());
            continue;
        }
        ASSERT_EQ(plan.orders.size(), 1u);
        const Fleet& order = plan.orders[0];
        EXPECT_EQ(order.source, 0u);
        EXPECT_EQ(order.target, 1u);
        EXPECT_EQ(order.ships, *c.sent);
        EXPECT_EQ(order.launchTick, 0);
        EXPECT_EQ(order.arrivalTick, 10);
        EXPECT_DOUBLE_EQ(plan.score, 3.0 / (10.0 + 8.0 + *c.sent * 1.6));
    }
}

TEST(HardPlanTest, LeavesAloneWhatFleetsInFlightAlreadyWin) {
    GameState state = test::makeState(
        MatchMode::RealTime, {planet("Home", 0, 0, 2, 60, 0), planet("Prize", 70, 0, 0, 5, 4),
                              planet("Other", -140, 0, 0, 5, 1), planet("Far", 0, 3000, 1, 900, 1)});
    ASSERT_EQ(hardPlan(state, 2).orders.at(0).target, 1u);

    ASSERT_TRUE(state.launch(2, 0, 1, 10));
    const HardPlan plan = hardPlan(state, 2);
    ASSERT_FALSE(plan.orders.empty());
    for (const Fleet& order : plan.orders) EXPECT_EQ(order.target, 2u);
}

TEST(HardPlanTest, DefendsAnOwnPlanetTheProjectionShowsLost) {
    // A seat-3 fleet of 20 lands on the outpost (5 ships, production 2) at tick 90.
    GameState state = test::makeState(
        MatchMode::RealTime, {planet("Home", 0, 0, 2, 40, 0), planet("Outpost", 70, 0, 2, 5, 2),
                              planet("Enemy", 700, 0, 3, 100, 0)});
    ASSERT_TRUE(state.launch(3, 2, 1, 20));
    ASSERT_EQ(state.fleets[0].arrivalTick, 90);

    const HardPlan plan = hardPlan(state, 2);
    ASSERT_EQ(plan.orders.size(), 1u);
    // Landing at 10: the outpost holds 5, and falls 12 short when the attack lands (20 against
    // 4 productions of 2): need 7, plus the margin of 3.
    EXPECT_EQ(plan.orders[0], (Fleet{2, 0, 1, 10, 0, 10}));
    EXPECT_DOUBLE_EQ(plan.score, 2 * 2.5 / (10.0 + 8.0 + 10 * 1.6));

    // Without the attack the outpost is safe and nobody goes there.
    GameState calm = test::makeState(
        MatchMode::RealTime, {planet("Home", 0, 0, 2, 40, 0), planet("Outpost", 70, 0, 2, 5, 2),
                              planet("Enemy", 700, 0, 3, 100, 0)});
    EXPECT_TRUE(hardPlan(calm, 2).orders.empty());
}

TEST(HardPlanTest, JoinsSeveralSourcesAgainstOneTarget) {
    // Near can give 10 and lands first; Far adds what is still missing after Near's landing.
    GameState state = test::makeState(
        MatchMode::RealTime, {planet("Prize", 0, 0, 0, 25, 3), planet("Near", 70, 0, 2, 12, 0),
                              planet("Far", -210, 0, 2, 32, 0), planet("Foe", 0, 3000, 1, 900, 1)});
    const HardPlan plan = hardPlan(state, 2);
    ASSERT_EQ(plan.orders.size(), 2u);
    EXPECT_EQ(plan.orders[0], (Fleet{2, 1, 0, 10, 0, 10}));
    EXPECT_EQ(plan.orders[1], (Fleet{2, 2, 0, 16, 0, 30}));
    EXPECT_DOUBLE_EQ(plan.score, 3 * 1.0 / (30.0 + 8.0 + 26 * 1.6));
}

TEST(HardPlanTest, AnEnemyTargetGetsAMarginOfAQuarter) {
    // Seat 3's planet holds 30 and makes 2 per turn; landing at tick 10 meets 30: need 31,
    // margin max(3, 31 / 4) = 7.
    GameState state = test::makeState(
        MatchMode::RealTime, {planet("Home", 0, 0, 2, 80, 0), planet("Foe", 70, 0, 3, 30, 2),
                              planet("Far", 0, 3000, 1, 900, 0)});
    const HardPlan plan = hardPlan(state, 2);
    ASSERT_EQ(plan.orders.size(), 1u);
    EXPECT_EQ(plan.orders[0].ships, 38);
    EXPECT_DOUBLE_EQ(plan.score, 2 * 2.0 / (10.0 + 8.0 + 38 * 1.6));
}

TEST(HardPlanTest, OnHazardMapsTheBisectionSizesTheFleet) {
    // Half of what enters the field is lost: 11 ships land the 6 a 5-ship prize needs.
    const HazardField rocks = test::field("rocks", 35, 0, 10, 0, 0, 50);
    GameState state = test::makeState(MatchMode::RealTime,
                                      {planet("Home", 0, 0, 2, 40, 0), planet("Prize", 70, 0, 0, 5, 3),
                                       planet("Far", 0, 3000, 1, 900, 1)},
                                      {rocks});
    HardPlan plan = hardPlan(state, 2);
    ASSERT_EQ(plan.orders.size(), 1u);
    EXPECT_EQ(plan.orders[0].ships, 11);

    // A fleet of the same seat through the same field earlier leaves a remainder of 50 that the
    // new fleet's loss meets: now 12 are needed.
    GameState shared = test::makeState(MatchMode::RealTime,
                                       {planet("Home", 0, 0, 2, 47, 0), planet("Prize", 70, 0, 0, 5, 3),
                                        planet("Far", 0, 3000, 1, 900, 1), planet("Beyond", 70, 3, 0, 900, 0)},
                                       {rocks});
    ASSERT_TRUE(shared.launch(2, 0, 3, 7));
    ASSERT_EQ(shared.route(0, 3).crossings.size(), 1u);
    ASSERT_LE(shared.route(0, 3).crossings[0].tickOffset, shared.route(0, 1).crossings[0].tickOffset);
    plan = hardPlan(shared, 2);
    ASSERT_EQ(plan.orders.size(), 1u);
    EXPECT_EQ(plan.orders[0].ships, 12);
    Fleet probe = plan.orders[0];
    EXPECT_EQ(shared.predictedArrivalShips(probe), 6);
    probe.ships = 11;
    EXPECT_EQ(shared.predictedArrivalShips(probe), 5);
}

TEST(HardPlanTest, NeverUsesASourceWhoseWholeOfferIsLost) {
    // Lost's route ends in a core; it would land first, but Safe makes the attack alone.
    GameState state = test::lostRouteMap();
    ASSERT_LT(state.travelTicks(0, 1), state.travelTicks(2, 1));
    const HardPlan plan = hardPlan(state, 2);
    ASSERT_EQ(plan.orders.size(), 1u);
    EXPECT_EQ(plan.orders[0].source, 2u);
    EXPECT_EQ(plan.orders[0].ships, 6);
}

TEST(HardPlanTest, RepeatedPlansSeeTheirOwnLaunches) {
    GameState state = test::makeState(
        MatchMode::RealTime, {planet("Home", 0, 0, 2, 60, 0), planet("Prize", 70, 0, 0, 5, 4),
                              planet("Other", -140, 0, 0, 5, 1), planet("Far", 0, 3000, 1, 900, 1)});
    hardAct(state, 2);
    ASSERT_EQ(state.fleets.size(), 2u);
    EXPECT_EQ(state.fleets[0], (Fleet{2, 0, 1, 6, 0, 10}));
    EXPECT_EQ(state.fleets[1], (Fleet{2, 0, 2, 6, 0, 20}));
    EXPECT_EQ(state.planets[0].ships, 48);
}

}  // namespace
}  // namespace vandrel
