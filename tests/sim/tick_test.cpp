// stepTick and advance: landings and battles, production, the end of the match, the clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim_test_support.h"

namespace vandrel {
namespace {

using test::planet;

using TickTest = test::NoRivalsTest;

// One landing on planet T and what it must leave behind. `impact` is false when the fleet lands on
// a planet of its own seat, and `repelled` is compared only when an impact is expected.
struct BattleCase {
    const char* label;
    int32_t targetOwner;
    int32_t defenders;
    int32_t attackers;
    int32_t ownerAfter;
    int32_t shipsAfter;
    bool impact;
    bool repelled;
};

// Each attacker cancels one defender, and a capture needs at least one ship left over. 10 against
// 10 leaves the old owner with 0 ships and counts as repelled, while 11 against 10 captures with
// 1. On the seat's own planet the ships add up instead: 5 + 8 = 13.
TEST_F(TickTest, LandingFightsShipForShip) {
    const std::vector<BattleCase> cases = {
        {"tie on a neutral planet", 0, 10, 10, 0, 0, true, true},
        {"capture of a neutral planet", 0, 10, 11, 1, 1, true, false},
        {"repelled by a neutral planet", 0, 10, 4, 0, 6, true, true},
        {"tie on a rival planet", 2, 5, 5, 2, 0, true, true},
        {"capture of a rival planet", 2, 5, 8, 1, 3, true, false},
        {"reinforcement", 1, 5, 8, 1, 13, false, false},
    };
    for (const BattleCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Seat 2 keeps a far planet so that no landing ends the match.
        GameState s = test::makeState(MatchMode::RealTime,
                                      {planet("Home", 0, 0, 1, 100), planet("T", 70, 0, c.targetOwner, c.defenders),
                                       planet("Keep", 0, 700, 2, 10)});
        ASSERT_TRUE(s.launch(1, 0, 1, c.attackers));
        // The 70 units take 10 ticks, so after nine the fleet must still be in flight and nothing
        // may be reported.
        EXPECT_TRUE(test::stepTicks(s, 9).empty());
        ASSERT_EQ(s.fleets.size(), 1u);
        const auto impacts = test::stepTicks(s, 1);
        EXPECT_TRUE(s.fleets.empty());
        EXPECT_EQ(s.planets[1].owner, c.ownerAfter);
        EXPECT_EQ(s.planets[1].ships, c.shipsAfter);
        if (c.impact) {
            ASSERT_EQ(impacts.size(), 1u);
            // The impact carries the fleet as it was launched, with its full ship count even when
            // some or all of the ships were lost in the fight.
            EXPECT_EQ(impacts[0].fleet, (Fleet{1, 0, 1, c.attackers, 0, 10}));
            EXPECT_EQ(impacts[0].previousOwner, c.targetOwner);
            EXPECT_EQ(impacts[0].repelled, c.repelled);
        } else {
            EXPECT_TRUE(impacts.empty());
        }
    }
}

// Seat 1 and seat 2 are 70 units either side of a neutral planet with 5 ships.
GameState crossfire() {
    // Equal distances give equal flight times, so fleets launched from both sides on the same tick
    // land together on tick 10.
    return test::makeState(MatchMode::RealTime, {planet("West", 0, 0, 1, 20), planet("Mid", 70, 0, 0, 5),
                                                 planet("East", 140, 0, 2, 20)});
}

// Landings of one tick are resolved one after another, each against the owner and garrison that
// the previous one left. The two blocks differ only in launch order, and that alone decides who
// holds the planet at the end.
TEST_F(TickTest, SameTickLandingsFightInLaunchOrder) {
    {
        GameState s = crossfire();
        ASSERT_TRUE(s.launch(1, 0, 1, 8));
        ASSERT_TRUE(s.launch(2, 2, 1, 6));
        const auto impacts = test::stepTicks(s, 10);
        ASSERT_EQ(impacts.size(), 2u);
        EXPECT_EQ(impacts[0].fleet.seat, 1);
        EXPECT_EQ(impacts[0].previousOwner, 0);
        EXPECT_FALSE(impacts[0].repelled);
        EXPECT_EQ(impacts[1].fleet.seat, 2);
        EXPECT_EQ(impacts[1].previousOwner, 1);
        EXPECT_FALSE(impacts[1].repelled);
        EXPECT_EQ(s.planets[1].owner, 2);
        EXPECT_EQ(s.planets[1].ships, 3);  // 8 - 5 = 3, then 6 - 3
    }
    {
        GameState s = crossfire();
        ASSERT_TRUE(s.launch(2, 2, 1, 6));
        ASSERT_TRUE(s.launch(1, 0, 1, 8));
        const auto impacts = test::stepTicks(s, 10);
        ASSERT_EQ(impacts.size(), 2u);
        // The impacts come in launch order too, not sorted by seat: seat 2 launched first here and
        // is reported first.
        EXPECT_EQ(impacts[0].fleet.seat, 2);
        EXPECT_EQ(impacts[1].fleet.seat, 1);
        EXPECT_EQ(impacts[1].previousOwner, 2);
        EXPECT_EQ(s.planets[1].owner, 1);
        EXPECT_EQ(s.planets[1].ships, 7);  // 6 - 5 = 1, then 8 - 1
    }
}

TEST_F(TickTest, OwnedPlanetsProduceOnEveryTwentiethTick) {
    GameState s = test::makeState(MatchMode::RealTime, {planet("A", 0, 0, 1, 10, 3), planet("B", 300, 0, 2, 4, 5),
                                                        planet("N", 0, 300, 0, 6, 7)});
    // One tick short of the first production, so the garrisons must be unchanged. The next tick
    // adds each planet's rate once: 10 + 3 = 13 and 4 + 5 = 9.
    test::stepTicks(s, 19);
    EXPECT_EQ(s.planets[0].ships, 10);
    EXPECT_EQ(s.planets[1].ships, 4);
    test::stepTicks(s, 1);
    EXPECT_EQ(s.planets[0].ships, 13);
    EXPECT_EQ(s.planets[1].ships, 9);
    EXPECT_EQ(s.planets[2].ships, 6);  // neutral planets never grow
    test::stepTicks(s, 20);
    EXPECT_EQ(s.tick, 40);
    EXPECT_EQ(s.planets[0].ships, 16);
    EXPECT_EQ(s.planets[2].ships, 6);
}

TEST_F(TickTest, PlanetCapturedOnAProductionTickProducesForTheNewOwner) {
    // 140 units: 20 ticks.
    GameState s = test::makeState(MatchMode::RealTime, {planet("A", 0, 0, 1, 10), planet("N", 140, 0, 0, 4, 2),
                                                        planet("R", 0, 700, 2, 10)});
    ASSERT_TRUE(s.launch(1, 0, 1, 5));
    ASSERT_EQ(s.fleets[0].arrivalTick, 20);
    test::stepTicks(s, 20);
    EXPECT_EQ(s.planets[1].owner, 1);
    // Landings come before production within a tick: 5 - 4 = 1 ship captures the planet, then its
    // rate of 2 is added. In the opposite order the planet would still be neutral at production
    // time and end with 1.
    EXPECT_EQ(s.planets[1].ships, 1 + 2);
}

TEST_F(TickTest, LastSeatStandingWinsAndTheClockStops) {
    GameState s = test::makeState(MatchMode::RealTime, {planet("A", 0, 0, 1, 10), planet("B", 70, 0, 2, 3),
                                                        planet("N", 0, 70, 0, 50)});
    ASSERT_TRUE(s.launch(1, 0, 1, 5));
    // advance() counts in hundredths of a tick: 950 runs nine ticks and keeps 50, so the fleet due
    // on tick 10 has not landed yet.
    const auto impacts = s.advance(950);
    EXPECT_EQ(impacts.size(), 0u);
    EXPECT_FALSE(s.gameOver);
    // 50 + 350 would be four whole ticks, but the match ends in the first of them. The other three
    // are not run, and no remainder is kept in subTick.
    const auto final = s.advance(350);
    ASSERT_EQ(final.size(), 1u);
    EXPECT_TRUE(s.gameOver);
    EXPECT_EQ(s.winner, 1);
    EXPECT_EQ(s.tick, 10);
    EXPECT_EQ(s.subTick, 0);
    EXPECT_FALSE(s.localDefeated);
    EXPECT_TRUE(s.advance(500).empty());
    EXPECT_EQ(s.tick, 10);
    // Seat 1 owns planet 1 by now, with 5 - 3 = 2 ships, so the launch is refused because the
    // match is over and not for lack of ships.
    EXPECT_FALSE(s.launch(1, 1, 2, 1));
}

TEST_F(TickTest, TurnEndingTheMatchStopsResolving) {
    GameState s = test::makeState(MatchMode::TurnBased, {planet("A", 0, 0, 1, 10), planet("B", 70, 0, 2, 3),
                                                         planet("N", 0, 70, 0, 50)});
    ASSERT_TRUE(s.launch(1, 0, 1, 5));
    s.commitTurn();
    // Fifteen and a half ticks fit into the 20 of a turn, but the landing on tick 10 ends the
    // match. The ten ticks still to resolve are cleared along with the fraction, so the state does
    // not look like a turn in progress.
    s.advance(1550);
    EXPECT_TRUE(s.gameOver);
    EXPECT_EQ(s.tick, 10);
    EXPECT_EQ(s.resolveTicksLeft, 0);
    EXPECT_EQ(s.subTick, 0);
}

TEST_F(TickTest, LocalPlayerIsNotDefeatedWhileOneOfItsFleetsFlies) {
    // Seat 1 sends its whole garrison far away; seat 2 takes the empty planet meanwhile.
    GameState s = test::makeState(MatchMode::RealTime, {planet("A", 0, 0, 1, 5), planet("B", 70, 0, 2, 100),
                                                        planet("Far", 700, 0, 0, 1000)});
    ASSERT_TRUE(s.launch(1, 0, 2, 5));
    ASSERT_TRUE(s.launch(2, 1, 0, 50));
    ASSERT_EQ(s.fleets[0].arrivalTick, 100);
    test::stepTicks(s, 10);
    ASSERT_EQ(s.planets[0].owner, 2);
    // Stops at tick 99, one tick before the fleet lands. Seat 1 has owned no planet since tick 10,
    // and the fleet alone keeps it in the match.
    test::stepTicks(s, 89);
    EXPECT_FALSE(s.localDefeated);
    EXPECT_FALSE(s.gameOver);
    // The 5 ships are lost against 1000 defenders. That removes the last trace of seat 1, so its
    // defeat and the win of seat 2, the only seat left, fall in the same tick.
    test::stepTicks(s, 1);
    EXPECT_TRUE(s.localDefeated);
    EXPECT_TRUE(s.gameOver);
    EXPECT_EQ(s.winner, 2);
}

TEST_F(TickTest, LocalDefeatStopsTheClockWhileRivalsRemain) {
    GameState s = test::makeState(MatchMode::RealTime, {planet("A", 0, 0, 1, 1), planet("B", 70, 0, 2, 100),
                                                        planet("C", 0, 700, 3, 100)});
    ASSERT_TRUE(s.launch(2, 1, 0, 50));
    s.advance(1000);
    ASSERT_EQ(s.tick, 10);
    EXPECT_TRUE(s.localDefeated);
    // Seats 2 and 3 both still own planets, so there is no winner: the local defeat alone stops
    // the clock.
    EXPECT_FALSE(s.gameOver);
    EXPECT_EQ(s.subTick, 0);
    EXPECT_TRUE(s.advance(500).empty());
    EXPECT_EQ(s.tick, 10);
    // Seat 2 still has 50 ships on planet 1, so this refusal comes from the local defeat, which
    // blocks launches for rival seats as well.
    EXPECT_FALSE(s.launch(2, 1, 2, 1));
}

// Seat 1 has neither a planet nor a fleet here. In a state that is not remote this would count as
// local defeat and stop the clock.
TEST_F(TickTest, RemoteStateKeepsRunningWithoutTheLocalPlayer) {
    GameState s = test::makeState(MatchMode::RealTime, {planet("A", 0, 0, 2, 10), planet("B", 70, 0, 3, 10),
                                                        planet("C", 0, 70, 0, 10)});
    s.remote = true;
    s.advance(300);
    EXPECT_EQ(s.tick, 3);
    EXPECT_FALSE(s.localDefeated);
}

TEST_F(TickTest, OnlyNeutralPlanetsLeftNeverDeclaresAWinner) {
    // Two fleets in flight, both repelled by neutral garrisons in the same tick: afterwards
    // nobody is left (had one landed earlier, the other's seat would have won).
    for (bool remote : {true, false}) {
        SCOPED_TRACE(remote ? "remote" : "local");
        GameState s = test::makeState(MatchMode::RealTime, {planet("A", 0, 0, 0, 50), planet("B", 70, 0, 0, 50),
                                                            planet("C", 0, 140, 0, 50)});
        s.remote = remote;
        // The fleets are placed by hand because no seat owns a planet to launch from. This also
        // lets both arrive on tick 10, although the second path is more than twice as long as the
        // first.
        s.fleets = {Fleet{1, 0, 1, 5, 0, 10}, Fleet{2, 1, 2, 5, 0, 10}};
        test::stepTicks(s, 30);
        EXPECT_FALSE(s.gameOver);
        EXPECT_EQ(s.winner, 0);
        EXPECT_EQ(s.localDefeated, !remote);
        EXPECT_TRUE(s.fleets.empty());
    }
}

TEST_F(TickTest, AdvanceInRealTimeKeepsTheRemainderInSubTick) {
    GameState s = test::smallDuel(MatchMode::RealTime);
    s.advance(250);
    EXPECT_EQ(s.tick, 2);
    EXPECT_EQ(s.subTick, 50);
    EXPECT_DOUBLE_EQ(s.timeInTicks(), 2.5);
    // The 50 kept from the first call and these 50 complete one tick.
    s.advance(50);
    EXPECT_EQ(s.tick, 3);
    EXPECT_EQ(s.subTick, 0);
    s.advance(0);
    // A zero or negative step neither runs a tick nor takes anything from the stored fraction.
    s.advance(-40);
    EXPECT_EQ(s.tick, 3);
    EXPECT_EQ(s.subTick, 0);
}

TEST_F(TickTest, AdvanceDoesNothingWhileATurnIsPlanned) {
    GameState s = test::smallDuel(MatchMode::TurnBased);
    ASSERT_TRUE(s.launch(1, 0, 1, 5));
    // No turn has been committed, so the time is discarded, not saved up: subTick stays 0, and a
    // launch alone does not start the turn.
    EXPECT_TRUE(s.advance(5000).empty());
    EXPECT_EQ(s.tick, 0);
    EXPECT_EQ(s.subTick, 0);
}

TEST_F(TickTest, AdvanceDropsHundredthsBeyondTheEndOfTheTurn) {
    GameState s = test::smallDuel(MatchMode::TurnBased);
    s.tick = 19;
    s.resolveTicksLeft = 1;
    // Only one tick of the turn is left, so 100 of the 250 hundredths are used and 150 are
    // dropped. Carrying them over would give the next turn a head start.
    s.advance(250);
    EXPECT_EQ(s.tick, 20);
    EXPECT_EQ(s.resolveTicksLeft, 0);
    EXPECT_EQ(s.subTick, 0);

    s.commitTurn();
    // Enough for 50 ticks, but the turn stops after its 20, at tick 40.
    s.advance(5000);
    EXPECT_EQ(s.tick, 40);
    EXPECT_EQ(s.resolveTicksLeft, 0);
    EXPECT_EQ(s.subTick, 0);
}

TEST_F(TickTest, TurnFedInFramesOf32HundredthsEndsOnThe63rdFrame) {
    GameState s = test::smallDuel(MatchMode::TurnBased);
    ASSERT_TRUE(s.launch(1, 0, 1, 4));
    s.commitTurn();
    ASSERT_EQ(s.resolveTicksLeft, 20);
    std::vector<Impact> impacts;
    // 62 frames give 62 * 32 = 1984 hundredths, which is 19 ticks and 84. The 63rd brings 2016,
    // which completes tick 20, and the 16 left over are dropped with the end of the turn.
    for (int frame = 1; frame <= 62; ++frame) {
        const auto got = s.advance(32);
        impacts.insert(impacts.end(), got.begin(), got.end());
    }
    EXPECT_EQ(s.tick, 19);
    EXPECT_EQ(s.resolveTicksLeft, 1);
    EXPECT_EQ(s.subTick, 84);
    s.advance(32);
    EXPECT_EQ(s.tick, 20);
    EXPECT_EQ(s.resolveTicksLeft, 0);
    EXPECT_EQ(s.subTick, 0);
    ASSERT_EQ(impacts.size(), 1u);  // the landing of tick 10 came out of its frame
    EXPECT_EQ(impacts[0].fleet.arrivalTick, 10);
}

TEST_F(TickTest, StartResolvingOnlyStartsAPlannedTurn) {
    GameState s = test::smallDuel(MatchMode::TurnBased);
    s.startResolving();
    EXPECT_EQ(s.resolveTicksLeft, 20);
    s.advance(300);
    // Three ticks have run, so 17 remain. A second call during the turn must not set the count
    // back to 20.
    s.startResolving();
    EXPECT_EQ(s.resolveTicksLeft, 17);

    GameState realTime = s;
    realTime.mode = MatchMode::RealTime;
    // Cleared so that the real-time mode, and not a turn already under way, is what makes the call
    // do nothing. The finished match below is set up the same way.
    realTime.resolveTicksLeft = 0;
    realTime.startResolving();
    EXPECT_EQ(realTime.resolveTicksLeft, 0);

    GameState over = s;
    over.resolveTicksLeft = 0;
    over.gameOver = true;
    over.winner = 1;
    over.startResolving();
    EXPECT_EQ(over.resolveTicksLeft, 0);
}

}  // namespace
}  // namespace vandrel
