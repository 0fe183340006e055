/*
 * Drives small fixture matches with frame lengths in milliseconds and checks what the clock makes
 * of them. A locally run match turns that time into ticks and hundredths of a tick, lands fleets
 * on the way and ages the notices those landings leave. Once pendingState is set the match counts
 * as server driven: time then only stretches the picture or plays out the turn, and the server's
 * state supplies the result. Separate checks cover the conditions under which the clock runs at
 * all and the lag kept when a new server state is adopted.
 */
#include "play/match_clock.h"

#include <gtest/gtest.h>

#include "input_fixture.h"

namespace vandrel {
namespace {

using testing::matchOn;
using testing::planetAt;

// Two own planets far apart and a rival one, so nothing lands unless a test launches.
Match quietMatch(MatchMode mode) {
    // The order fixes the indices the tests use: planets 0 and 1 belong to seat 1 with 30 and 5
    // ships, planet 2 to seat 2 with 20.
    return matchOn({planetAt(0, 0, 1, 30), planetAt(600, 0, 1, 5), planetAt(300, 250, 2, 20)}, mode);
}

// A tick is 100 ms here, so 250 ms leave 2 ticks and 50 hundredths. The remainder must carry over:
// the next 50 ms complete tick 3.
TEST(MatchClock, RealTimeFeedsOneHundredthPerMillisecond) {
    Match match = quietMatch(MatchMode::RealTime);
    updateMatch(match, 250);
    EXPECT_EQ(match.state.tick, 2);
    EXPECT_EQ(match.state.subTick, 50);
    updateMatch(match, 50);
    EXPECT_EQ(match.state.tick, 3);
    EXPECT_EQ(match.state.subTick, 0);
}

TEST(MatchClock, TurnBasedIsIdleWhilePlanningAndResolvesATurnInSixtyThreeFrames) {
    Match match = quietMatch(MatchMode::TurnBased);
    updateMatch(match, 500);
    EXPECT_EQ(match.state.tick, 0);
    EXPECT_EQ(match.state.subTick, 0);

    match.state.commitTurn();
    ASSERT_EQ(match.state.resolveTicksLeft, 20);
    int frames = 0;
    // The bound of 100 frames makes a clock that stands still fail the count below instead of
    // hanging the test.
    while (match.state.resolveTicksLeft > 0 && frames < 100) {
        updateMatch(match, 16);
        ++frames;
    }
    // 20 ticks in 63 frames of 16 ms fits two hundredths per millisecond: 62 frames give 1984 of
    // the 2000 needed, 63 give 2016. The 16 left over are dropped, so subTick ends at 0.
    EXPECT_EQ(frames, 63);
    EXPECT_EQ(match.state.tick, 20);
    EXPECT_EQ(match.state.subTick, 0);
    updateMatch(match, 16);
    EXPECT_EQ(match.state.tick, 20);
}

TEST(MatchClock, RunsOnlyOnFocusedPlayingFramesUnderASecond) {
    ClockConditions running;
    running.focused = true;
    running.focusedBefore = true;
    running.screen = AppScreen::Playing;
    running.elapsedMs = 16;
    EXPECT_TRUE(matchClockRuns(running));

    struct Case {
        const char* what;
        void (*change)(ClockConditions&);
        bool runs;
    };
    // Each case starts from the running conditions and changes one thing, except the last, where
    // an open online screen keeps the clock going under the options panel.
    const Case cases[] = {
        {"a frame of 1200 ms", [](ClockConditions& c) { c.elapsedMs = 1200; }, false},
        {"a frame of exactly 1000 ms", [](ClockConditions& c) { c.elapsedMs = 1000; }, false},
        {"a frame of 999 ms", [](ClockConditions& c) { c.elapsedMs = 999; }, true},
        {"no focus", [](ClockConditions& c) { c.focused = false; }, false},
        {"the first frame with focus again", [](ClockConditions& c) { c.focusedBefore = false; }, false},
        {"paused", [](ClockConditions& c) { c.paused = true; }, false},
        {"behind the main menu", [](ClockConditions& c) { c.screen = AppScreen::MainMenu; }, false},
        {"under the options panel", [](ClockConditions& c) { c.optionsOpen = true; }, false},
        {"under the friends screen", [](ClockConditions& c) { c.friendsOpen = true; }, false},
        {"under the replays screen", [](ClockConditions& c) { c.replaysOpen = true; }, false},
        {"an online match under the options panel",
         [](ClockConditions& c) {
             c.onlineScreenOpen = true;
             c.optionsOpen = true;
         },
         true},
    };
    for (const Case& c : cases) {
        ClockConditions conditions = running;
        c.change(conditions);
        EXPECT_EQ(matchClockRuns(conditions), c.runs) << c.what;
    }
}

// Orders are keyed by planet index, so losing planet 1 removes order 1 and leaves order 0.
TEST(MatchClock, LateNoticesStartOldAndCapturesDropAutomaticOrders) {
    // A rival fleet takes planet 1 from seat 1; planet 1 had an automatic order.
    Match match = quietMatch(MatchMode::RealTime);
    match.orderBook.orders[1] = AutoOrder{2, 5, {0}};
    match.orderBook.orders[0] = AutoOrder{10, 30, {1}};
    ASSERT_TRUE(match.state.launch(2, 2, 1, 15));
    // Read before the clock moves, while the fleet is still in the list.
    const int64_t arrival = match.state.fleets[0].arrivalTick;
    // Up to the tick before the landing, in frames of 100 ms.
    while (match.state.tick < arrival - 1) updateMatch(match, 100);
    ASSERT_TRUE(match.notices.empty());

    // One frame of 400 ms lands the fleet on its first tick and ends 3 ticks later.
    updateMatch(match, 400);
    // Of the 400 ms the first 100 reach the arrival tick; the other 300 are already the notice's
    // age.
    ASSERT_EQ(match.notices.size(), 1u);
    EXPECT_FALSE(match.notices[0].impact.repelled);
    EXPECT_EQ(match.notices[0].impact.previousOwner, 1);
    EXPECT_NEAR(match.notices[0].age, 0.3f, 1e-5f);
    EXPECT_EQ(match.orderBook.orders.count(1), 0u);
    EXPECT_EQ(match.orderBook.orders.count(0), 1u);

    // So it goes 0.3 s before the 2.8 s of a capture.
    for (int i = 0; i < 24; ++i) updateMatch(match, 100);
    updateMatch(match, 90);
    EXPECT_EQ(match.notices.size(), 1u);
    updateMatch(match, 20);
    EXPECT_TRUE(match.notices.empty());
}

TEST(MatchClock, RepelledNoticesLastTwoPointTwoSeconds) {
    Match match = quietMatch(MatchMode::RealTime);
    ASSERT_TRUE(match.state.launch(1, 1, 2, 5));  // 5 ships against 20
    // Frames of one tick stop exactly on the arrival tick, so the notice starts at age 0. It is
    // still there at 2.19 s and gone at 2.21.
    const int64_t arrival = match.state.fleets[0].arrivalTick;
    while (match.state.tick < arrival) updateMatch(match, 100);
    ASSERT_EQ(match.notices.size(), 1u);
    EXPECT_TRUE(match.notices[0].impact.repelled);
    EXPECT_NEAR(match.notices[0].age, 0.0f, 1e-5f);
    for (int i = 0; i < 21; ++i) updateMatch(match, 100);
    updateMatch(match, 90);
    EXPECT_EQ(match.notices.size(), 1u);
    updateMatch(match, 20);
    EXPECT_TRUE(match.notices.empty());
}

TEST(MatchClock, ServerDrivenRealTimeOnlyExtrapolatesUpToFiveTicks) {
    Match match = quietMatch(MatchMode::RealTime);
    match.pendingState = match.state;
    // Three seconds are worth 30 ticks, yet the tick stays the server's and the lag stops at 5.
    for (int i = 0; i < 30; ++i) updateMatch(match, 100);
    EXPECT_EQ(match.state.tick, 0);
    EXPECT_DOUBLE_EQ(match.displayLag, 5);
}

TEST(MatchClock, ServerDrivenTurnEndsOnTheServersState) {
    Match match = quietMatch(MatchMode::TurnBased);
    GameState server = match.state;
    server.planets[0].ships = 77;
    server.tick = 20;
    match.pendingState = server;
    match.state.startResolving();
    // One frame short of the 63 a turn takes: the server's 77 ships must not show before the turn
    // has played out.
    for (int i = 0; i < 62; ++i) updateMatch(match, 16);
    EXPECT_EQ(match.state.planets[0].ships, 30);
    updateMatch(match, 16);
    EXPECT_EQ(match.state.planets[0].ships, 77);
    EXPECT_EQ(match.state.tick, 20);
}

// The drawn time is tick plus lag. For a continuing match the new lag is that time minus the new
// tick, held between 0 and 5: 10 + 5 - 4 = 11 becomes 5.
TEST(MatchClock, AdoptingAServerStateKeepsTheDrawnTime) {
    struct Case {
        int64_t oldTick;
        double oldLag;
        int64_t newTick;
        bool continues;
        double lag;
    };
    const Case cases[] = {
        {10, 3, 12, true, 1},   // drawn at 13, the new state is at 12
        {10, 1, 20, true, 0},   // the new state is ahead of the picture
        {10, 5, 4, true, 5},    // far behind: held at five ticks
        {10, 3, 12, false, 0},  // another match starts afresh
    };
    for (const Case& c : cases) {
        Match match = quietMatch(MatchMode::RealTime);
        match.state.tick = c.oldTick;
        match.displayLag = c.oldLag;
        match.pendingState = match.state;
        GameState next = match.state;
        next.tick = c.newTick;
        adoptServerState(match, next, c.continues);
        EXPECT_EQ(match.state.tick, c.newTick);
        EXPECT_DOUBLE_EQ(match.displayLag, c.lag) << c.oldTick << " " << c.newTick;
    }
}

}  // namespace
}  // namespace vandrel
