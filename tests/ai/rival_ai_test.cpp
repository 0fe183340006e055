// The rival entry points: the dispatch by level, turn orders planned on a copy, and the
// schedules the simulation calls them on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/rival_ai.h"
#include "ai/very_hard_net.h"
#include "sim/snapshot.h"
#include "sim_test_support.h"

namespace vandrel {
namespace {

using test::planet;

// The hooks are what let commitTurn and stepTick reach the rivals. Each test starts with them
// installed and ends with an empty set, so tests that run later in the same process don't inherit
// them.
class RivalAiTest : public ::testing::Test {
protected:
    void SetUp() override { installRivalAi(); }
    void TearDown() override { installRivalHooks({}); }
};

// Seat 1 and seat 2 far apart, each with two neutral prizes nearby, and a loss field.
GameState contested(MatchMode mode, Difficulty level) {
    // The straight line from Antares to Corvus has its midpoint at (735, 35), the centre of the
    // field, so seat 2's nearby prize there costs it 30 percent losses on the way.
    return test::makeState(mode,
                           {planet("Sol", 0, 0, 1, 40, 3), planet("Lyra", 70, 0, 0, 5, 2),
                            planet("Mira", 0, 70, 0, 7, 3), planet("Vela", 700, 0, 0, 5, 2),
                            planet("Corvus", 700, 70, 0, 7, 3), planet("Antares", 770, 0, 2, 40, 3)},
                           {test::field("dust", 735, 35, 20, 0, 0, 30)}, level);
}

// Each comparison adds 0 or 1. A fleet that has landed can no longer be counted, so ask before
// time moves past its flight.
int countFleets(const GameState& state, int32_t seat, int64_t launchTick) {
    int n = 0;
    for (const Fleet& f : state.fleets) n += f.seat == seat && f.launchTick == launchTick;
    return n;
}

TEST_F(RivalAiTest, TurnOrdersLeaveTheGivenStateUntouched) {
    for (Difficulty level : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard, Difficulty::VeryHard}) {
        GameState state = contested(MatchMode::TurnBased, level);
        // The long flight keeps this fleet in the air after the turn below, which the prediction
        // for fleet 0 depends on.
        ASSERT_TRUE(state.launch(2, 5, 0, 9));  // 110 ticks through the dust
        state.commitTurn();
        // 2000 is 20 ticks of 100, one whole turn, so the next orders are planned from a turn
        // boundary.
        state.advance(2000);
        ASSERT_EQ(state.tick, 20);
        ASSERT_FALSE(state.fleets.empty());
        state.predictedArrivalShips(size_t(0));  // a filled cache must survive as well

        const std::string snapshot = writeSnapshot(state);
        // The caches and the field history are compared on their own, so a plan that worked on the
        // given state shows up even where the snapshot text would not carry the change.
        const std::vector<int32_t> cache = state.arrivalCache;
        const size_t routes = state.routeCache.size();
        const auto history = state.fieldHistory;
        const std::vector<FleetOrder> queued = {{2, 5, 4, 3}, {2, 5, 0, 999}};

        const std::vector<Fleet> orders = rivalTurnOrders(state, 2, level, queued);
        SCOPED_TRACE(difficultyName(level));
        EXPECT_EQ(writeSnapshot(state), snapshot);
        EXPECT_EQ(state.arrivalCache, cache);
        EXPECT_EQ(state.routeCache.size(), routes);
        EXPECT_EQ(state.fieldHistory, history);

        // The queued order that fits comes first; the one asking for 999 ships is dropped.
        ASSERT_FALSE(orders.empty());
        EXPECT_EQ(orders[0], (Fleet{2, 5, 4, 3, state.tick, state.tick + state.travelTicks(5, 4)}));
        for (const Fleet& f : orders) {
            EXPECT_EQ(f.seat, 2);
            EXPECT_EQ(f.launchTick, state.tick);
        }
        EXPECT_GT(orders.size(), 1u);  // the AI adds its own launches
    }
}

// Medium plays the same map as a control: its launch on turn 0 shows that Easy's empty turn comes
// from the level and not from a lack of targets.
TEST_F(RivalAiTest, TurnBasedEasyRivalsAddOrdersOnlyOnOddTurns) {
    GameState easy = contested(MatchMode::TurnBased, Difficulty::Easy);
    GameState medium = contested(MatchMode::TurnBased, Difficulty::Medium);
    for (int64_t turn = 0; turn < 6; ++turn) {
        const int64_t tick = turn * 20;
        ASSERT_EQ(easy.tick, tick);
        easy.commitTurn();
        medium.commitTurn();
        // Counted before the turn is played out: Antares to Vela is 70 units or 10 ticks, so such
        // a fleet would land within the 20-tick turn.
        if (turn % 2 == 0) {
            EXPECT_EQ(countFleets(easy, 2, tick), 0) << "turn " << turn;
        }
        if (turn <= 1) {
            EXPECT_GT(countFleets(medium, 2, tick), 0) << "turn " << turn;
        }
        if (turn == 1) {
            EXPECT_GT(countFleets(easy, 2, tick), 0);
        }
        easy.advance(2000);
        medium.advance(2000);
    }
}

TEST_F(RivalAiTest, RealTimeRivalsActOnTheirSchedule) {
    const struct {
        Difficulty level;
        int64_t firstTick;
    } cases[] = {{Difficulty::Easy, 60}, {Difficulty::Medium, 25}, {Difficulty::Hard, 25}};
    for (const auto& c : cases) {
        GameState state = contested(MatchMode::RealTime, c.level);
        std::vector<Impact> impacts;
        int64_t first = -1;
        // The cap at tick 200 ends the loop for a rival that never launches; first then stays -1
        // and the comparison fails.
        while (first < 0 && state.tick < 200) {
            state.stepTick(impacts);
            if (countFleets(state, 2, state.tick) > 0) first = state.tick;
        }
        EXPECT_EQ(first, c.firstTick) << difficultyName(c.level);
    }
}

TEST_F(RivalAiTest, HardLaunchesEveryPlanAndBasicLevelsOne) {
    for (Difficulty level : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard}) {
        GameState state = contested(MatchMode::RealTime, level);
        rivalAct(state, 2, level);
        SCOPED_TRACE(difficultyName(level));
        if (level == Difficulty::Easy || level == Difficulty::Medium) {
            EXPECT_EQ(state.fleets.size(), 1u);
            continue;
        }
        // One plan for each of the four prizes, every one against another target.
        ASSERT_EQ(state.fleets.size(), 4u);
        // Each pair is checked once. Distinct targets show that every plan took the launches
        // before it into account. The prizes need 6, 8, 6 and 8 ships, 28 plus a few for the
        // field, within the 38 that a home of 40 can spare.
        for (size_t i = 0; i < state.fleets.size(); ++i)
            for (size_t j = 0; j < i; ++j) EXPECT_NE(state.fleets[i].target, state.fleets[j].target);
    }
}

TEST_F(RivalAiTest, VeryHardPlaysTheShippedNetwork) {
    GameState viaRival = contested(MatchMode::TurnBased, Difficulty::VeryHard);
    // Copied before either call, so both moves start from the same position and a difference in
    // fleets can only come from the dispatch.
    GameState direct = viaRival;
    rivalAct(viaRival, 2, Difficulty::VeryHard);
    veryHardMove(direct, 2, shippedNet());
    EXPECT_EQ(viaRival.fleets, direct.fleets);
}

}  // namespace
}  // namespace vandrel
