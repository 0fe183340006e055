// commitTurn and the rival hooks: which rivals are asked, what they see, and the fair order.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "sim_test_support.h"

namespace vandrel {
namespace {

using test::planet;

// What the planning hook was shown in one call. sawPendingFleet tells whether a fleet launched on
// the current tick was still in the state, and garrisons holds the ships of each planet in planet
// order.
struct TurnOrdersCall {
    int64_t tick;
    int32_t seat;
    Difficulty difficulty;
    std::vector<FleetOrder> queued;
    bool sawPendingFleet;
    std::vector<int32_t> garrisons;
};
struct ActCall {
    int64_t tick;
    int32_t seat;
};

// The hooks are installed as plain function addresses and can't carry data, so their records and
// scripted orders live in globals. SetUp clears them before each test.
std::vector<TurnOrdersCall> g_turnCalls;
std::vector<ActCall> g_actCalls;
std::map<int32_t, std::vector<FleetOrder>> g_aiLaunches;  // launched on the copy, per seat
std::map<int32_t, std::vector<Fleet>> g_rawOrders;         // appended unchecked, per seat

// Behaves like the rival AI's contract: queued orders, then the AI's own, all on a copy.
std::vector<Fleet> recordingTurnOrders(const GameState& state, int32_t seat, Difficulty difficulty,
                                       const std::vector<FleetOrder>& queued) {
    TurnOrdersCall call{state.tick, seat, difficulty, queued, false, {}};
    for (const Fleet& f : state.fleets)
        if (f.launchTick == state.tick) call.sawPendingFleet = true;
    for (const Planet& p : state.planets) call.garrisons.push_back(p.ships);
    g_turnCalls.push_back(call);

    // The state is const here, so ships are taken off on a copy. Queued orders go first and the
    // AI's own can use only what is left.
    GameState copy = state;
    const size_t before = copy.fleets.size();
    for (const FleetOrder& order : queued) copy.launch(order);
    for (const FleetOrder& order : g_aiLaunches[seat]) copy.launch(order);
    // Fleets already in flight come before this index, so only the newly launched ones are
    // returned.
    std::vector<Fleet> orders(copy.fleets.begin() + long(before), copy.fleets.end());
    // These skip launch() and its rules, so commitTurn has to check them itself.
    for (const Fleet& raw : g_rawOrders[seat]) orders.push_back(raw);
    return orders;
}

// The real-time hook launches straight on the live state, unlike the planning hook above.
void recordingAct(GameState& state, int32_t seat, Difficulty) {
    g_actCalls.push_back({state.tick, seat});
    for (const FleetOrder& order : g_aiLaunches[seat]) state.launch(order);
}

class CommitTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_turnCalls.clear();
        g_actCalls.clear();
        g_aiLaunches.clear();
        g_rawOrders.clear();
        installRivalHooks({&recordingAct, &recordingTurnOrders});
    }
    // Empty hooks are put back so that later tests don't call into these recorders.
    void TearDown() override { installRivalHooks({}); }

    // Three seats far from each other and from a big neutral planet: nothing lands for 90 ticks.
    static GameState threeSeats(MatchMode mode, Difficulty difficulty) {
        return test::makeState(mode,
                               {planet("One", 0, 0, 1, 50), planet("Two", 700, 0, 2, 50),
                                planet("Three", 0, 700, 3, 50), planet("Big", 700, 700, 0, 1000)},
                               {}, difficulty);
    }
};

// Fleets of earlier turns may still be flying, so only those launched on the current tick count.
// Their order in the list is the order in which the orders were applied.
std::vector<int32_t> pendingSeats(const GameState& s) {
    std::vector<int32_t> seats;
    for (const Fleet& f : s.fleets)
        if (f.launchTick == s.tick) seats.push_back(f.seat);
    return seats;
}

std::vector<int32_t> calledSeats() {
    std::vector<int32_t> seats;
    for (const TurnOrdersCall& c : g_turnCalls) seats.push_back(c.seat);
    return seats;
}

TEST_F(CommitTest, FirstSeatToActRotatesEveryTurn) {
    GameState s = threeSeats(MatchMode::TurnBased, Difficulty::Medium);
    ASSERT_EQ(s.rivalCount, 2);
    g_aiLaunches[2] = {FleetOrder{2, 1, 3, 1}};
    g_aiLaunches[3] = {FleetOrder{3, 2, 3, 1}};
    // The first seat moves on by one each turn and wraps after three: turn 0 starts with seat 1,
    // turn 1 with seat 2, turn 2 with seat 3, turn 3 with seat 1 again. Each seat sends one ship a
    // turn, so each shows up once.
    const std::vector<std::vector<int32_t>> expected = {{1, 2, 3}, {2, 3, 1}, {3, 1, 2}, {1, 2, 3}};
    for (const auto& order : expected) {
        SCOPED_TRACE(s.tick);
        ASSERT_TRUE(s.launch(1, 0, 3, 1));
        s.commitTurn();
        EXPECT_EQ(s.resolveTicksLeft, 20);
        EXPECT_EQ(pendingSeats(s), order);
        // One tick takes 100, so 2000 runs the 20 ticks of a turn to their end and opens the next
        // planning phase. Four turns end at tick 80.
        s.advance(2000);
        ASSERT_EQ(s.resolveTicksLeft, 0);
    }
    EXPECT_EQ(s.tick, 80);
}

TEST_F(CommitTest, RivalsPlanOnTheGatheredStateBeforeAnyOrderIsApplied) {
    GameState s = threeSeats(MatchMode::TurnBased, Difficulty::Hard);
    g_aiLaunches[2] = {FleetOrder{2, 1, 3, 1}};
    g_aiLaunches[3] = {FleetOrder{3, 2, 3, 1}};
    ASSERT_TRUE(s.launch(1, 0, 3, 10));
    ASSERT_TRUE(s.launch(2, 1, 3, 7));  // a rival's own queued order
    s.commitTurn();

    ASSERT_EQ(calledSeats(), (std::vector<int32_t>{2, 3}));
    // The 10 and 7 ships launched above are back on their planets while the rivals plan, so no
    // rival can read another seat's orders from the garrisons.
    const std::vector<int32_t> full = {50, 50, 50, 1000};
    for (const TurnOrdersCall& c : g_turnCalls) {
        SCOPED_TRACE(c.seat);
        EXPECT_EQ(c.tick, 0);
        EXPECT_EQ(c.difficulty, Difficulty::Hard);
        EXPECT_FALSE(c.sawPendingFleet);
        EXPECT_EQ(c.garrisons, full);
    }
    // Seat 2 is handed its own queued order. Seat 3 has none and learns nothing of the others.
    EXPECT_EQ(g_turnCalls[0].queued, (std::vector<FleetOrder>{FleetOrder{2, 1, 3, 7}}));
    EXPECT_TRUE(g_turnCalls[1].queued.empty());

    // On turn 0 seat 1 goes first, and within seat 2 the queued order comes before the AI's own.
    // Planet 1 ends with 50 - 7 - 1 = 42 ships.
    ASSERT_EQ(s.fleets.size(), 4u);
    EXPECT_EQ(s.fleets[0], (Fleet{1, 0, 3, 10, 0, s.travelTicks(0, 3)}));
    EXPECT_EQ(s.fleets[1], (Fleet{2, 1, 3, 7, 0, s.travelTicks(1, 3)}));
    EXPECT_EQ(s.fleets[2], (Fleet{2, 1, 3, 1, 0, s.travelTicks(1, 3)}));
    EXPECT_EQ(s.fleets[3], (Fleet{3, 2, 3, 1, 0, s.travelTicks(2, 3)}));
    EXPECT_EQ(s.planets[0].ships, 40);
    EXPECT_EQ(s.planets[1].ships, 42);
    EXPECT_EQ(s.planets[2].ships, 49);
}

TEST_F(CommitTest, OrdersThatFailTheLaunchRulesAreDroppedSilently) {
    GameState s = threeSeats(MatchMode::TurnBased, Difficulty::Medium);
    g_aiLaunches[3] = {FleetOrder{3, 2, 3, 1}};
    // In turn: more ships than the planet holds, a launch from a planet of seat 1, a launch from a
    // planet to itself, and a valid one. The valid order claims a travel time of 0, but the fleet
    // that flies has the computed one. Planet 2 keeps 50 - 1 - 2 = 47 ships.
    g_rawOrders[3] = {Fleet{3, 2, 3, 1000, 0, 0}, Fleet{3, 0, 3, 1, 0, 0}, Fleet{3, 2, 2, 1, 0, 0},
                      Fleet{3, 2, 1, 2, 0, 0}};
    s.commitTurn();
    ASSERT_EQ(s.fleets.size(), 2u);
    EXPECT_EQ(s.fleets[0].ships, 1);
    EXPECT_EQ(s.fleets[1], (Fleet{3, 2, 1, 2, 0, s.travelTicks(2, 1)}));
    EXPECT_EQ(s.planets[2].ships, 47);
    EXPECT_EQ(s.planets[0].ships, 50);
}

TEST_F(CommitTest, EasyRivalsOnlyPlanOnOddTurns) {
    GameState s = threeSeats(MatchMode::TurnBased, Difficulty::Easy);
    g_aiLaunches[2] = {FleetOrder{2, 1, 3, 1}};
    for (int64_t turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        g_turnCalls.clear();
        ASSERT_TRUE(s.launch(1, 0, 3, 2));
        s.commitTurn();
        EXPECT_EQ(s.resolveTicksLeft, 20);
        // Turns count from 0, so Easy rivals sit out turns 0 and 2. On odd turns both are asked,
        // but only seat 2 has an order scripted, which makes two pending fleets with the player's.
        if (turn % 2 == 0) {
            EXPECT_TRUE(g_turnCalls.empty());
            EXPECT_EQ(pendingSeats(s), (std::vector<int32_t>{1}));  // the player's order flies
        } else {
            EXPECT_EQ(calledSeats(), (std::vector<int32_t>{2, 3}));
            EXPECT_EQ(pendingSeats(s).size(), 2u);
        }
        s.advance(2000);
    }
}

TEST_F(CommitTest, OtherLevelsPlanEveryTurn) {
    GameState s = threeSeats(MatchMode::TurnBased, Difficulty::VeryHard);
    // Two turns in a row cover an even and an odd one, which is where Easy would differ.
    for (int turn = 0; turn < 2; ++turn) {
        g_turnCalls.clear();
        s.commitTurn();
        EXPECT_EQ(calledSeats(), (std::vector<int32_t>{2, 3}));
        EXPECT_EQ(g_turnCalls[0].difficulty, Difficulty::VeryHard);
        s.advance(2000);
    }
}

TEST_F(CommitTest, RemoteStateKeepsItsOrdersAndAsksNoRival) {
    GameState s = threeSeats(MatchMode::TurnBased, Difficulty::Medium);
    // Seat 2 launches first on purpose: a local commit on turn 0 would put seat 1 in front, while
    // a remote state keeps the order as it came.
    ASSERT_TRUE(s.launch(2, 1, 3, 5));
    ASSERT_TRUE(s.launch(1, 0, 3, 5));
    s.remote = true;
    s.commitTurn();
    EXPECT_TRUE(g_turnCalls.empty());
    EXPECT_EQ(pendingSeats(s), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(s.resolveTicksLeft, 20);
}

TEST_F(CommitTest, CommitDoesNothingOutsideATurnBasedPlanningPhase) {
    GameState realTime = threeSeats(MatchMode::RealTime, Difficulty::Medium);
    realTime.commitTurn();
    EXPECT_EQ(realTime.resolveTicksLeft, 0);
    EXPECT_TRUE(g_turnCalls.empty());

    GameState resolving = threeSeats(MatchMode::TurnBased, Difficulty::Medium);
    resolving.commitTurn();
    ASSERT_EQ(g_turnCalls.size(), 2u);
    // One tick leaves 19 of the 20. The second commit must neither ask the rivals again nor set
    // the count back to 20.
    resolving.advance(100);
    resolving.commitTurn();
    EXPECT_EQ(g_turnCalls.size(), 2u);
    EXPECT_EQ(resolving.resolveTicksLeft, 19);

    GameState over = threeSeats(MatchMode::TurnBased, Difficulty::Medium);
    over.gameOver = true;
    over.winner = 2;
    g_turnCalls.clear();
    over.commitTurn();
    EXPECT_TRUE(g_turnCalls.empty());
    EXPECT_EQ(over.resolveTicksLeft, 0);

    // The match itself is not over here, but a defeated local player is enough to make the commit
    // do nothing.
    GameState defeated = threeSeats(MatchMode::TurnBased, Difficulty::Medium);
    defeated.localDefeated = true;
    defeated.commitTurn();
    EXPECT_TRUE(g_turnCalls.empty());
    EXPECT_EQ(defeated.resolveTicksLeft, 0);
}

TEST_F(CommitTest, RealTimeRivalsActEvery25TicksInSeatOrder) {
    GameState s = threeSeats(MatchMode::RealTime, Difficulty::Medium);
    g_aiLaunches[3] = {FleetOrder{3, 2, 3, 1}};
    // 100 ticks hold four moments to act, at 25, 50, 75 and 100, with two rivals each. The
    // scripted launches of seat 3 are all still in flight at the end, as the oldest has flown for
    // only 75 ticks.
    test::stepTicks(s, 100);
    std::vector<std::pair<int64_t, int32_t>> calls;
    for (const ActCall& c : g_actCalls) calls.emplace_back(c.tick, c.seat);
    const std::vector<std::pair<int64_t, int32_t>> expected = {
        {25, 2}, {25, 3}, {50, 2}, {50, 3}, {75, 2}, {75, 3}, {100, 2}, {100, 3}};
    EXPECT_EQ(calls, expected);
    ASSERT_EQ(s.fleets.size(), 4u);
    EXPECT_EQ(s.fleets[0].launchTick, 25);
    EXPECT_EQ(s.fleets[3].launchTick, 100);
}

TEST_F(CommitTest, EasyRealTimeRivalsActEvery60Ticks) {
    GameState s = threeSeats(MatchMode::RealTime, Difficulty::Easy);
    // 125 ticks reach 60 and 120 but not 180, so each rival acts twice.
    test::stepTicks(s, 125);
    std::vector<std::pair<int64_t, int32_t>> calls;
    for (const ActCall& c : g_actCalls) calls.emplace_back(c.tick, c.seat);
    const std::vector<std::pair<int64_t, int32_t>> expected = {{60, 2}, {60, 3}, {120, 2}, {120, 3}};
    EXPECT_EQ(calls, expected);
}

TEST_F(CommitTest, NoRealTimeRivalsInRemoteOrTurnBasedStates) {
    GameState remote = threeSeats(MatchMode::RealTime, Difficulty::Medium);
    remote.remote = true;
    // 50 ticks would give Medium rivals two chances to act in a local real-time match, so an empty
    // record means they were left out.
    test::stepTicks(remote, 50);
    GameState turnBased = threeSeats(MatchMode::TurnBased, Difficulty::Medium);
    test::stepTicks(turnBased, 50);
    EXPECT_TRUE(g_actCalls.empty());
}

}  // namespace
}  // namespace vandrel
