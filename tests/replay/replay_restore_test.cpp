/*
 * Records matches, restores them tick by tick and compares the result with the live state, then
 * checks the texts and ship totals shown for a replay. restoreTick reads and updates the state and
 * cached frame index it is handed, so a test passes the same pair through a whole run of restores.
 * playScriptedMatch installs the rival AI for the long matches; the hooks are cleared before
 * anything is loaded or restored, so the replay has to manage on what was recorded.
 */
#include <gtest/gtest.h>

#include "../platform/test_folder.h"
#include "replay/replay_file.h"
#include "replay/replay_restore.h"
#include "replay/replay_texts.h"
#include "replay/ships_timeline.h"
#include <sstream>
#include "scripted_match.h"
#include "sim/random.h"
#include "sim/snapshot.h"

namespace vandrel {
namespace {

struct ExactnessCase {
    // Ends up in the test's name through the generator below, so it has to be unique and made of
    // letters and digits.
    const char* what;
    test::ScriptedShape shape;
};

class ReplayExactness : public ::testing::TestWithParam<ExactnessCase> {};

// Every tick restored from the saved file, played forward in order and then reached by jumps
// both ways, is the state the match had at that tick.
TEST_P(ReplayExactness, EveryTickRestoredFromTheFileEqualsTheLiveState) {
    const test::ScriptedShape& shape = GetParam().shape;
    const test::ScriptedMatch match = test::playScriptedMatch(shape);
    installRivalHooks({});
    // With three frames the loops below cross frame boundaries, and an impact gives them a landing
    // to reproduce; an almost empty match would prove little.
    ASSERT_GE(match.recorder.frames.size(), 3u);
    ASSERT_FALSE(match.recorder.impacts.empty());

    const std::filesystem::path folder = test::freshTestFolder("replay-exactness");
    ASSERT_TRUE(saveReplay(match.recorder, folder, "Exact", "Custom Game / Hard", match.victory));
    const auto headers = listReplays(folder);
    ASSERT_TRUE(headers && headers->size() == 1);
    const auto loaded = loadReplay(headers->front().path);
    // The replay and its header are in memory by now, so the folder goes before the next check,
    // which would leave it behind on a failed load.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(loaded.has_value());
    const int64_t first = headers->front().firstTick, last = headers->front().lastTick;
    ASSERT_EQ(last, match.recorder.frames.back().tick);
    EXPECT_GE(last, 400) << "the script plays a long match";

    GameState state;
    int32_t cached = -1;
    for (int64_t t = first; t <= last; ++t) {
        ASSERT_TRUE(restoreTick(loaded->frames, shape.mode, t, state, cached));
        ASSERT_EQ(state.tick, t);
        // Sends can change the state within a tick, and live keeps the last one, so the restored
        // state has to include them.
        ASSERT_EQ(writeSnapshot(state), match.live.at(t)) << "tick " << t;
    }
    // The shape's seed makes the jumps the same in each run, so a failing one can be repeated.
    Mt19937 rng(shape.seed);
    for (int i = 0; i < 400; ++i) {
        const int64_t t = uniformInt(rng, int32_t(first), int32_t(last));
        ASSERT_TRUE(restoreTick(loaded->frames, shape.mode, t, state, cached));
        ASSERT_EQ(writeSnapshot(state), match.live.at(t)) << "jump to tick " << t;
    }
}

test::ScriptedShape shapeOf(MatchMode mode, Difficulty difficulty, int32_t seats, int32_t fields, int64_t ticks,
                            uint32_t seed) {
    test::ScriptedShape shape;
    shape.mode = mode;
    shape.difficulty = difficulty;
    shape.seats = seats;
    shape.fields = fields;
    shape.ticks = ticks;
    shape.seed = seed;
    return shape;
}

// The seed decides the map and the script's sends, so a new one means a different match, which
// still has to reach three frames, an impact and tick 400.
INSTANTIATE_TEST_SUITE_P(
    Matches, ReplayExactness,
    ::testing::Values(
        ExactnessCase{"RealTimeFields", shapeOf(MatchMode::RealTime, Difficulty::Medium, 5, 6, 3000, 4)},
        ExactnessCase{"RealTimeHardWon", shapeOf(MatchMode::RealTime, Difficulty::Hard, 5, 6, 3000, 2)},
        ExactnessCase{"RealTimeNoFields", shapeOf(MatchMode::RealTime, Difficulty::Easy, 6, 0, 3000, 1)},
        ExactnessCase{"TurnBasedFieldsLost", shapeOf(MatchMode::TurnBased, Difficulty::Medium, 5, 6, 3000, 1)},
        ExactnessCase{"TurnBasedEasyFields", shapeOf(MatchMode::TurnBased, Difficulty::Easy, 5, 6, 3000, 2)}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ReplayRestore, GoingBackReloadsTheFrameAndForwardKeepsRunning) {
    installRivalHooks({});
    ReplayRecorder recorder;
    GameState live(MatchMode::RealTime, Difficulty::Medium,
                   {{"A", 0, 0, 1, 50, 1}, {"B", 700, 0, 2, 50, 1}, {"C", 0, 700, 0, 5, 1}}, {});
    recordFrame(recorder, live);
    live.launch(1, 0, 1, 20);
    // Still tick 0: this frame takes the place of the one before the launch, which is why three
    // frames and not four are counted below.
    recordFrame(recorder, live);
    std::vector<Impact> impacts;
    while (live.tick < 250) {
        impacts.clear();
        live.stepTick(impacts);
        recordTick(recorder, live, impacts);
    }
    ASSERT_EQ(recorder.frames.size(), 3u);  // 0, 100, 200

    GameState state;
    int32_t cached = -1;
    ASSERT_TRUE(restoreTick(recorder.frames, MatchMode::RealTime, 150, state, cached));
    EXPECT_EQ(cached, 1);
    state.planets[2].name = "marked";  // a reload would lose this
    ASSERT_TRUE(restoreTick(recorder.frames, MatchMode::RealTime, 170, state, cached));
    EXPECT_EQ(state.planets[2].name, "marked") << "playing forward never reloads";
    ASSERT_TRUE(restoreTick(recorder.frames, MatchMode::RealTime, 120, state, cached));
    EXPECT_EQ(state.planets[2].name, "C") << "going back inside the interval reloads its frame";
    EXPECT_EQ(state.tick, 120);
    // The live match ran to tick 250, but the last frame is at 200, and a request past the end
    // stops there.
    ASSERT_TRUE(restoreTick(recorder.frames, MatchMode::RealTime, 9999, state, cached));
    EXPECT_EQ(state.tick, 200) << "held within the recording";
    EXPECT_EQ(frameAtOrBefore(recorder.frames, -1), -1);
    EXPECT_EQ(frameAtOrBefore(recorder.frames, 100), 1);
}

TEST(ReplayRestore, RecentImpactsWindow) {
    std::vector<Impact> impacts;
    for (int64_t t : {10, 20, 30, 40, 58}) {
        Impact i;
        i.fleet.arrivalTick = t;
        impacts.push_back(i);
    }
    // The pair is a half-open index range. At 58 the impact of tick 30 is still in, 28 ticks old,
    // and that of 20 is out; at 57.5 the one of 58 has not happened yet, so the range ends at 4.
    EXPECT_EQ(recentImpacts(impacts, 58.0), (std::pair<size_t, size_t>{2, 5}));
    EXPECT_EQ(recentImpacts(impacts, 57.5), (std::pair<size_t, size_t>{2, 4}));
    EXPECT_EQ(recentImpacts(impacts, 5.0), (std::pair<size_t, size_t>{0, 0}));
    EXPECT_EQ(recentImpacts(impacts, 100.0), (std::pair<size_t, size_t>{5, 5}));
}

TEST(ReplayTexts, CounterTitleAndLabels) {
    // The rows take 20 ticks to a turn and 10 to a second. Time 39.9 is one full turn and a part,
    // so turn 2; 100 of 100 would give turn 6 and is held at 5.
    const struct {
        bool turnBased;
        double time;
        int64_t lastTick;
        const char* counter;
    } counters[] = {
        {true, 0, 100, "Turn 1 / 5"},   {true, 20, 100, "Turn 2 / 5"}, {true, 39.9, 100, "Turn 2 / 5"},
        {true, 100, 100, "Turn 5 / 5"}, {true, 0, 0, "Turn 1 / 1"},    {true, 45, 45, "Turn 3 / 3"},
        {false, 0, 1800, "Seconds 0 / 180"}, {false, 419.5, 1800, "Seconds 41 / 180"},
        {false, 1800, 1805, "Seconds 180 / 180"},
    };
    for (const auto& c : counters) EXPECT_EQ(replayCounterText(c.turnBased, c.time, c.lastTick), c.counter);
    // The result stays hidden until the time reaches the last tick.
    EXPECT_EQ(replayTitleText("Custom Game / Hard", true, 99.5, 100), "Custom Game / Hard");
    EXPECT_EQ(replayTitleText("Custom Game / Hard", true, 100, 100), "Victory");
    EXPECT_EQ(replayTitleText("Online", false, 100, 100), "Defeat");
    EXPECT_STREQ(playLabel(true, 10, 100), "Pause");
    EXPECT_STREQ(playLabel(false, 10, 100), "Play");
    EXPECT_STREQ(playLabel(true, 100, 100), "Restart");
    EXPECT_EQ(nextReplaySpeed(1), 2);
    EXPECT_EQ(nextReplaySpeed(2), 4);
    EXPECT_EQ(nextReplaySpeed(4), 1);
}

TEST(ShipsTimeline, SamplesAndStripShares) {
    ShipsTimeline timeline;
    GameState state(MatchMode::RealTime, Difficulty::Medium,
                    {{"A", 0, 0, 1, 50, 1}, {"B", 700, 0, 3, 40, 1}, {"C", 0, 700, 0, 10, 1}}, {});
    addShipsSample(timeline, state);
    state.tick = 50;
    state.launch(1, 0, 1, 20);  // fleets count with their seat
    state.planets[1].ships = 0;
    state.planets[2].owner = 2;
    addShipsSample(timeline, state);
    finishShipsTimeline(timeline);
    ASSERT_EQ(timeline.seatCount, 4);
    // The index is the seat, with 0 for neutral planets, so seat 3 makes seatCount 4 and the
    // absent seat 2 still gets a zero.
    EXPECT_EQ(timeline.samples[0].ships, (std::vector<int64_t>{10, 50, 0, 40}));
    // Seat 1 has 30 ships left on A and 20 in flight, 50 together; C's 10 went from neutral to
    // seat 2.
    EXPECT_EQ(timeline.samples[1].ships, (std::vector<int64_t>{0, 50, 10, 0}));

    const auto shares = timelineShares(timeline, 0, 100, 4);  // slices start at 0, 25, 50, 75
    ASSERT_EQ(shares.size(), 4u);
    // Slice 1 starts at tick 25, before the sample at 50, so it shares out the first sample's 100
    // ships. The next two slices use the second sample, with 60.
    EXPECT_EQ(shares[1], (std::vector<float>{0.1f, 0.5f, 0.0f, 0.4f}));
    EXPECT_FLOAT_EQ(shares[2][1], 50.0f / 60.0f);
    EXPECT_FLOAT_EQ(shares[3][2], 10.0f / 60.0f);
}

TEST(ShipsTimeline, LoadedWithTheReplay) {
    const test::ScriptedMatch match = test::playScriptedMatch(shapeOf(MatchMode::RealTime, Difficulty::Easy, 4, 2, 600, 3));
    installRivalHooks({});
    std::istringstream file(replayFileText(match.recorder, "T", "Custom Game / Easy", false));
    const auto loaded = readReplay(file);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->ships.samples.size(), loaded->frames.size());
    for (size_t i = 0; i < loaded->frames.size(); ++i) {
        EXPECT_EQ(loaded->ships.samples[i].tick, loaded->frames[i].tick);
        EXPECT_EQ(int32_t(loaded->ships.samples[i].ships.size()), loaded->ships.seatCount);
    }
    EXPECT_EQ(loaded->ships.seatCount, 5);
}

}  // namespace
}  // namespace vandrel
