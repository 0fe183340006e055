// Easy and Medium: how much an attack takes, which target, and the reinforcement rule.
#include <gtest/gtest.h>

#include <vector>

#include "ai/basic_move.h"
#include "ai_test_maps.h"
#include "sim_test_support.h"

namespace vandrel {
namespace {

using test::planet;

std::vector<Fleet> newFleets(const GameState& before, const GameState& after) {
    return {after.fleets.begin() + std::ptrdiff_t(before.fleets.size()), after.fleets.end()};
}

// Seat 2's home with `ships`, a neutral prize 70 units away, and seat 1 far off.
GameState prizeMap(int32_t homeShips, int32_t prizeShips, std::vector<HazardField> fields = {}) {
    return test::makeState(MatchMode::RealTime,
                           {planet("Home", 0, 0, 2, homeShips, 3), planet("Prize", 140, 0, 0, prizeShips, 2),
                            planet("Far", 0, 2000, 1, 500, 1)},
                           std::move(fields));
}

struct AmountCase {
    Difficulty level;
    int32_t homeShips;
    int32_t prizeShips;
    int32_t expected;  // 0: no launch at all
};

TEST(BasicMoveTest, AttackAmountFollowsTheLevel) {
    const AmountCase cases[] = {
        {Difficulty::Easy, 40, 5, 10},    // need 6, offer 20: half the offer
        {Difficulty::Medium, 40, 5, 18},  // offer 36: half of it
        {Difficulty::Medium, 10, 5, 6},   // the need is exactly the offer: 4 stay home
        {Difficulty::Easy, 13, 5, 6},     // need equals half the garrison
        {Difficulty::Easy, 11, 5, 0},     // half of 11 is short of 6
        {Difficulty::Medium, 9, 5, 0},
        {Difficulty::Medium, 60, 40, 41}, // offer 56, the need 41 is more than half of it
    };
    for (const AmountCase& c : cases) {
        GameState state = prizeMap(c.homeShips, c.prizeShips);
        basicMove(state, 2, c.level);
        SCOPED_TRACE(testing::Message() << difficultyName(c.level) << " " << c.homeShips << " vs " << c.prizeShips);
        if (c.expected == 0) {
            EXPECT_TRUE(state.fleets.empty());
        } else {
            ASSERT_EQ(state.fleets.size(), 1u);
            EXPECT_EQ(state.fleets[0].target, 1u);
            EXPECT_EQ(state.fleets[0].ships, c.expected);
        }
    }
}

TEST(BasicMoveTest, EasyNeverSendsMoreThanHalfAndMediumAlwaysLeavesFour) {
    for (Difficulty level : {Difficulty::Easy, Difficulty::Medium}) {
        for (int32_t home = 0; home <= 70; ++home) {
            for (int32_t prize = 0; prize <= 40; prize += 3) {
                GameState state = prizeMap(home, prize);
                basicMove(state, 2, level);
                for (const Fleet& f : state.fleets) {
                    if (level == Difficulty::Easy)
                        EXPECT_LE(f.ships, home / 2) << home << " " << prize;
                    else
                        EXPECT_GE(home - f.ships, 4) << home << " " << prize;
                }
            }
        }
    }
}

TEST(BasicMoveTest, GrowthOfAnOwnedTargetCountsTheProductionsBeforeLanding) {
    // 140 units: 20 ticks. Launched at tick 5 the fleet lands at 25, after the production of
    // tick 20: need 10 + 4 + 1. Launched at tick 0 it lands at 20, before that production.
    const struct {
        int64_t tick;
        int32_t expected;
    } cases[] = {{5, 15}, {0, 13}};  // need 15 against half the offer 13; need 11
    for (const auto& c : cases) {
        GameState state = test::makeState(
            MatchMode::RealTime, {planet("Home", 0, 0, 2, 30, 3), planet("Foe", 140, 0, 1, 10, 4)});
        state.tick = c.tick;
        basicMove(state, 2, Difficulty::Medium);
        ASSERT_EQ(state.fleets.size(), 1u);
        EXPECT_EQ(state.fleets[0].ships, c.expected) << "tick " << c.tick;
    }
}

TEST(BasicMoveTest, PicksTheBestScoreAndTheFirstOnATie) {
    const struct {
        const char* label;
        int32_t westX;
        int32_t westProduction;
        uint64_t expected;
    } cases[] = {
        {"equal scores: the first planet wins", -70, 2, 1},
        {"4 / (20 + 6) beats 2 / (10 + 6)", -140, 4, 2},
    };
    for (const auto& c : cases) {
        GameState state = test::makeState(
            MatchMode::RealTime, {planet("Home", 0, 0, 2, 40, 3), planet("East", 70, 0, 0, 5, 2),
                                  planet("West", c.westX, 0, 0, 5, c.westProduction), planet("Far", 0, 2000, 1, 500, 1)});
        basicMove(state, 2, Difficulty::Medium);
        ASSERT_EQ(state.fleets.size(), 1u) << c.label;
        EXPECT_EQ(state.fleets[0].target, c.expected) << c.label;
    }
}

TEST(BasicMoveTest, NoSecondAttackOnATargetAlreadyUnderWay) {
    GameState state = test::makeState(MatchMode::RealTime,
                                      {planet("Home", 0, 0, 2, 60, 3), planet("Best", 70, 0, 0, 5, 4),
                                       planet("Next", -140, 0, 0, 5, 2), planet("Far", 0, 2000, 1, 500, 1)});
    basicMove(state, 2, Difficulty::Medium);
    ASSERT_EQ(state.fleets.size(), 1u);
    EXPECT_EQ(state.fleets[0].target, 1u);

    for (int call = 0; call < 3; ++call) {
        const GameState before = state;
        basicMove(state, 2, Difficulty::Medium);
        const std::vector<Fleet> added = newFleets(before, state);
        ASSERT_LE(added.size(), 1u);
        for (const Fleet& f : added) EXPECT_EQ(f.target, 2u);
    }
    // Both prizes are targeted now: the third call found no attack left.
    EXPECT_EQ(state.fleets.size(), 2u);
}

TEST(BasicMoveTest, ReinforcesTheFrontFromTheFirstPlanetAboveElevenShips) {
    // No attack pays (the enemy is too strong); the front is the own planet nearest the enemy.
    const auto map = [](int32_t firstShips, int32_t frontShips) {
        return test::makeState(MatchMode::RealTime,
                               {planet("Back", 0, 0, 2, firstShips, 1), planet("Front", 700, 0, 2, frontShips, 1),
                                planet("Mid", 350, 0, 2, 12, 1), planet("Rear", -350, 0, 2, 40, 1),
                                planet("Enemy", 840, 0, 3, 900, 1)});
    };
    GameState state = map(11, 5);  // 11 is not more than 11: Mid is the first
    basicMove(state, 2, Difficulty::Medium);
    ASSERT_EQ(state.fleets.size(), 1u);
    EXPECT_EQ(state.fleets[0].source, 2u);
    EXPECT_EQ(state.fleets[0].target, 1u);
    EXPECT_EQ(state.fleets[0].ships, 6);

    GameState frontFirst = map(11, 30);  // the front itself never reinforces itself
    basicMove(frontFirst, 2, Difficulty::Easy);
    ASSERT_EQ(frontFirst.fleets.size(), 1u);
    EXPECT_EQ(frontFirst.fleets[0].source, 2u);

    GameState noEnemy = map(40, 5);
    noEnemy.planets[4].owner = 0;  // neutral planets make no front
    basicMove(noEnemy, 2, Difficulty::Medium);
    EXPECT_TRUE(noEnemy.fleets.empty());
}

TEST(BasicMoveTest, OnlyTheFirstWellStockedPlanetIsConsidered) {
    // Back's route to the front ends in a vortex core, so its half would arrive with nothing;
    // Rear, which could make it, is not tried.
    GameState state = test::makeState(
        MatchMode::RealTime,
        {planet("Back", 0, 0, 2, 30, 1), planet("Front", 700, 0, 2, 5, 1), planet("Rear", 700, 400, 2, 40, 1),
         planet("Enemy", 840, 0, 3, 900, 1)},
        {test::field("eye", 350, 0, 60, 80, 20, 0)});
    ASSERT_TRUE(state.route(0, 1).lost);
    ASSERT_FALSE(state.route(2, 1).lost);
    basicMove(state, 2, Difficulty::Medium);
    EXPECT_TRUE(state.fleets.empty());
}

TEST(BasicMoveTest, HazardAmountsComeFromTheBisectionAndLostRoutesAreNotUsed) {
    // Half of what enters the field is lost: 11 ships land 6, the need of a 5-ship prize.
    const HazardField rocks = test::field("rocks", 70, 0, 20, 0, 0, 50);
    GameState easy = prizeMap(40, 5, {rocks});
    basicMove(easy, 2, Difficulty::Easy);
    ASSERT_EQ(easy.fleets.size(), 1u);
    EXPECT_EQ(easy.fleets[0].ships, 11);  // more than half the offer of 20

    GameState medium = prizeMap(40, 5, {rocks});
    basicMove(medium, 2, Difficulty::Medium);
    ASSERT_EQ(medium.fleets.size(), 1u);
    EXPECT_EQ(medium.fleets[0].ships, 18);  // half the offer of 36 is more

    // The nearer home's route ends in a core: the attack comes from the other one.
    GameState twoHomes = test::lostRouteMap();
    basicMove(twoHomes, 2, Difficulty::Medium);
    ASSERT_EQ(twoHomes.fleets.size(), 1u);
    EXPECT_EQ(twoHomes.fleets[0].source, 2u);
}

}  // namespace
}  // namespace vandrel
