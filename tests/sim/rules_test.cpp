/*
 * Pins the numeric rules behind landings, production, rival pace and turn order to worked
 * examples. Each landing case runs through landFleet twice, once with a 32-bit garrison and once
 * with a 64-bit one, and the two must agree until the 32-bit garrison saturates. The other tests
 * call the rule functions directly, mostly on both sides of a boundary.
 */
#include <gtest/gtest.h>

#include "sim/rules.h"

namespace vandrel {
namespace {

TEST(RulesTest, LandingReinforcesTakesOrIsRepelled) {
    struct Case {
        int32_t owner, garrison, seat, ships, wantOwner, wantGarrison;
    };
    const Case cases[] = {
        {2, 5, 2, 3, 2, 8},   // own planet: reinforced
        {0, 5, 2, 6, 2, 1},   // one more than the garrison takes it
        {3, 5, 2, 5, 3, 0},   // a tie holds with an empty garrison
        {3, 5, 2, 2, 3, 3},   // repelled, the garrison shrinks
        {2, INT32_MAX - 1, 2, 10, 2, INT32_MAX},  // the board's garrison saturates
    };
    for (const Case& c : cases) {
        int32_t owner = c.owner, garrison = c.garrison;
        landFleet(owner, garrison, c.seat, c.ships);
        EXPECT_EQ(owner, c.wantOwner);
        EXPECT_EQ(garrison, c.wantGarrison);
        int32_t projectedOwner = c.owner;
        int64_t projected = c.garrison;
        landFleet(projectedOwner, projected, c.seat, c.ships);
        EXPECT_EQ(projectedOwner, c.wantOwner);
        // The saturating case is left out here because the 64-bit garrison goes on to INT32_MAX +
        // 9.
        if (c.wantGarrison != INT32_MAX) {
            EXPECT_EQ(projected, c.wantGarrison);
        }
    }
    int32_t owner = 2;
    int64_t wide = INT32_MAX;
    landFleet(owner, wide, 2, 10);
    EXPECT_EQ(wide, int64_t(INT32_MAX) + 10);  // projections never saturate
}

TEST(RulesTest, ProductionAndPace) {
    // The range includes its first tick and excludes its last, so adjoining ranges never count a
    // production tick twice.
    EXPECT_EQ(productionTicks(1, 21), 1);   // tick 20 only
    EXPECT_EQ(productionTicks(1, 20), 0);
    EXPECT_EQ(productionTicks(20, 41), 2);  // ticks 20 and 40
    EXPECT_TRUE(isProductionTick(40));
    EXPECT_FALSE(isProductionTick(41));
    EXPECT_TRUE(rivalActsAt(50, Difficulty::Hard));
    EXPECT_FALSE(rivalActsAt(50, Difficulty::Easy));
    EXPECT_TRUE(rivalActsAt(120, Difficulty::Easy));
    EXPECT_FALSE(rivalsPlanTurn(2, Difficulty::Easy));
    EXPECT_TRUE(rivalsPlanTurn(3, Difficulty::Easy));
    EXPECT_TRUE(rivalsPlanTurn(2, Difficulty::VeryHard));
}

TEST(RulesTest, TurnOrderRotatesWithTheTurn) {
    EXPECT_EQ(seatInTurnOrder(0, 3, 0), 1);
    EXPECT_EQ(seatInTurnOrder(0, 3, 2), 3);
    EXPECT_EQ(seatInTurnOrder(1, 3, 0), 2);
    EXPECT_EQ(seatInTurnOrder(1, 3, 2), 1);
    // The turn wraps around the seat count: (5 + 1) % 3 is 0, which is seat 1.
    EXPECT_EQ(seatInTurnOrder(5, 3, 1), 1);
}

}  // namespace
}  // namespace vandrel
