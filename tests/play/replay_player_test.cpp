/*
 * Records short games, saves them to disk, opens them in a ReplayPlayer and checks playback,
 * stepping, speed and notices. The fixture supplies the path from GameState through ReplayRecorder
 * to a saved file and back to the header that openReplay takes. Time in the player is counted in
 * ticks, ten to the second, while updateReplay takes milliseconds. A turn is 20 ticks long.
 */
#include <gtest/gtest.h>

#include "../platform/test_folder.h"
#include "replay/ui/replay_player.h"
#include "replay/replay_texts.h"

namespace vandrel {
namespace {

namespace fs = std::filesystem;

class ReplayPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With empty hooks the fleets in a recording are just the ones the tests launch, which the
        // exact impact counts below depend on.
        installRivalHooks({});
        folder = test::freshTestFolder("replay-player");
    }
    void TearDown() override { fs::remove_all(folder); }

    // A turn-based duel of `turns` committed turns: seat 1 captures the neutral planet in the
    // first turn and seat 2 is repelled by seat 1's home in the third.
    ReplayHeader savedTurnBased(int turns) {
        ReplayRecorder recorder;
        GameState state(MatchMode::TurnBased, Difficulty::Medium,
                        {{"Home", 0, 0, 1, 60, 3}, {"Rival", 70, 0, 2, 60, 3}, {"Rock", 0, 70, 0, 5, 1}}, {});
        // The opening position is recorded before the first commit.
        recordFrame(recorder, state);
        for (int turn = 0; turn < turns; ++turn) {
            if (turn == 0) state.launch(1, 0, 2, 20);
            if (turn == 2) state.launch(2, 1, 0, 10);
            state.commitTurn();
            // Recorded after the commit and before the turn resolves, so the frame carries the
            // tick at which the turn starts. Five turns give commits at ticks 0, 20, 40, 60 and
            // 80.
            recordFrame(recorder, state);
            while (state.resolveTicksLeft > 0) {
                // 100 milliseconds are one tick, so each recordTick receives the impacts of a
                // single tick.
                const std::vector<Impact> impacts = state.advance(100);
                recordTick(recorder, state, impacts);
            }
        }
        return save(recorder, true);
    }

    ReplayHeader save(const ReplayRecorder& recorder, bool victory) {
        // Each saved replay gets a numbered folder of its own, so the listing holds one header and
        // the first is the right one.
        const fs::path own = folder / std::to_string(++saved);
        EXPECT_TRUE(saveReplay(recorder, own, "Duel", "Custom Game / Medium", victory));
        const auto headers = listReplays(own);
        EXPECT_TRUE(headers && headers->size() == 1);
        return headers->front();
    }

    fs::path folder;
    int saved = 0;
};

TEST_F(ReplayPlayerTest, OpensPlayingAtTheFirstTickAtNormalSpeed) {
    ReplayPlayer player;
    ASSERT_TRUE(openReplay(player, savedTurnBased(5)));
    EXPECT_TRUE(player.playing);
    EXPECT_EQ(player.speed, 1);
    EXPECT_EQ(player.time, 0);
    EXPECT_EQ(player.display.state.tick, 0);
    EXPECT_EQ(player.lastTick, 80) << "the last commit's frame ends the recording";
    EXPECT_EQ(player.display.state.planets.size(), 3u);
    // The 80 recorded ticks make 80 / 20 = 4 turns, although five were committed: the ticks after
    // the last commit are not played.
    EXPECT_EQ(replayCounterText(player.turnBased, player.time, player.lastTick), "Turn 1 / 4");
    // Before the end the title shows the subtitle; the result replaces it only when the last tick
    // is reached.
    EXPECT_EQ(replayTitleText(player.subtitle, player.victory, player.time, player.lastTick), "Custom Game / Medium");

    ReplayHeader broken;
    broken.path = folder / "missing.vdr";
    EXPECT_FALSE(openReplay(player, broken));
    EXPECT_EQ(player.name, "Duel") << "a failed open leaves the open replay alone";
}

TEST_F(ReplayPlayerTest, TurnStepsAndTheirEnabling) {
    ReplayPlayer player;
    ASSERT_TRUE(openReplay(player, savedTurnBased(5)));
    EXPECT_FALSE(canStepBack(player));
    EXPECT_TRUE(canStepForward(player));
    stepForward(player);
    // Stepping by hand also stops the playback.
    EXPECT_FALSE(player.playing);
    EXPECT_EQ(player.display.state.tick, 20);
    EXPECT_EQ(replayCounterText(true, player.time, player.lastTick), "Turn 2 / 4");
    EXPECT_EQ(player.display.state.planets[2].owner, 1) << "the capture of the first turn is in";

    // Tick 10 is in the middle of the first turn, so a step back goes to the start of that turn.
    seekReplay(player, 10);
    stepBack(player);
    EXPECT_EQ(player.time, 0);
    EXPECT_EQ(player.display.state.tick, 0);

    // From inside the last turn a step forward goes to the next turn boundary, 80, which is also
    // the end.
    seekReplay(player, 75);
    stepForward(player);
    EXPECT_EQ(player.time, 80);
    EXPECT_FALSE(canStepForward(player));
    EXPECT_STREQ(playLabel(player.playing, player.time, player.lastTick), "Restart");
    EXPECT_EQ(replayTitleText(player.subtitle, player.victory, player.time, player.lastTick), "Victory");
    // At the end, toggling starts over from tick 0 instead of merely resuming.
    togglePlaying(player);
    EXPECT_EQ(player.time, 0);
    EXPECT_TRUE(player.playing);
}

TEST_F(ReplayPlayerTest, SpeedAndTheOneSecondRule) {
    ReplayPlayer player;
    ASSERT_TRUE(openReplay(player, savedTurnBased(5)));
    cycleSpeed(player);
    cycleSpeed(player);
    ASSERT_EQ(player.speed, 4);
    // At speed 4 each 250 milliseconds count as one second or 10 ticks, so four updates reach tick
    // 40.
    for (int i = 0; i < 4; ++i) updateReplay(player, 250);
    EXPECT_DOUBLE_EQ(player.time, 40);
    EXPECT_EQ(player.display.state.tick, 40);
    updateReplay(player, 1000);
    EXPECT_DOUBLE_EQ(player.time, 40) << "a frame of a second or more does not advance";
    updateReplay(player, 16);
    // 16 milliseconds at speed 4 are 64, or 0.64 of a tick.
    EXPECT_DOUBLE_EQ(player.time, 40.64);
    EXPECT_NEAR(player.display.displayLag, 0.64, 1e-9) << "fleets are drawn between ticks";
    // The state stays on the last whole tick, and the fraction is held only in displayLag.
    EXPECT_EQ(player.display.state.tick, 40);
    cycleSpeed(player);
    EXPECT_EQ(player.speed, 1);
    togglePlaying(player);
    EXPECT_FALSE(player.playing);
    updateReplay(player, 500);
    EXPECT_DOUBLE_EQ(player.time, 40.64) << "paused";
}

TEST_F(ReplayPlayerTest, NoticesLastTheirLifetimeInReplayTimeAndFadeAfterTheEnd) {
    ReplayPlayer player;
    ASSERT_TRUE(openReplay(player, savedTurnBased(5)));
    const auto impacts = player.recording.impacts;
    ASSERT_EQ(impacts.size(), 2u);
    const Impact capture = impacts[0], repelled = impacts[1];
    ASSERT_FALSE(capture.repelled);
    ASSERT_TRUE(repelled.repelled);
    const double c = double(capture.fleet.arrivalTick), r = double(repelled.fleet.arrivalTick);

    // 27.9 ticks after the landing is an age of 2.79 seconds, just within the lifetime. At exactly
    // 28 ticks the notice is gone.
    seekReplay(player, c + 27.9);
    ASSERT_EQ(player.display.notices.size(), 1u);
    EXPECT_NEAR(player.display.notices[0].age, 2.79f, 1e-4);
    seekReplay(player, c + 28);
    EXPECT_TRUE(player.display.notices.empty()) << "a capture shows for 2.8 seconds";
    seekReplay(player, r + 21.9);
    EXPECT_EQ(player.display.notices.size(), 1u);
    seekReplay(player, r + 22);
    EXPECT_TRUE(player.display.notices.empty()) << "a repelled landing for 2.2 seconds";
    // Seeking backwards rebuilds the notices for the new time, so a landing that has not happened
    // yet shows none.
    seekReplay(player, c - 0.5);
    EXPECT_TRUE(player.display.notices.empty());

    // Paused before the end, the notices stay as they are.
    seekReplay(player, r + 1);
    player.playing = false;
    updateReplay(player, 500);
    ASSERT_EQ(player.display.notices.size(), 1u);
    // One tick past the landing is 0.1 seconds, and the paused 500 milliseconds add nothing.
    EXPECT_NEAR(player.display.notices[0].age, 0.1f, 1e-4);
}

TEST_F(ReplayPlayerTest, AReplayOfOneFrameOpensAtItsEnd) {
    ReplayRecorder recorder;
    GameState state(MatchMode::RealTime, Difficulty::Medium,
                    {{"Home", 0, 0, 1, 60, 3}, {"Rival", 700, 0, 2, 60, 3}, {"Rock", 0, 70, 0, 5, 1}}, {});
    std::vector<Impact> impacts;
    state.launch(1, 0, 2, 10);
    while (state.tick < 30) state.stepTick(impacts);
    ASSERT_EQ(impacts.size(), 1u);
    // The landing happened before the only frame is taken, so the impacts are handed to the
    // recorder directly.
    recorder.impacts = impacts;
    recordFrame(recorder, state);
    ReplayPlayer player;
    ASSERT_TRUE(openReplay(player, save(recorder, false)));
    // The single frame is both the first and the last, so there is nothing to play and no turn or
    // second to step to.
    EXPECT_FALSE(player.playing);
    EXPECT_EQ(player.time, 30);
    EXPECT_STREQ(playLabel(player.playing, player.time, player.lastTick), "Restart");
    EXPECT_EQ(replayTitleText(player.subtitle, player.victory, player.time, player.lastTick), "Defeat");
    // Real-time replays count seconds: 30 ticks are 3.
    EXPECT_EQ(replayCounterText(false, player.time, player.lastTick), "Seconds 3 / 3");
    EXPECT_FALSE(canStepBack(player));
    EXPECT_FALSE(canStepForward(player));

    // At the end the landing keeps fading in wall time.
    ASSERT_EQ(player.display.notices.size(), 1u);
    const float age = player.display.notices[0].age;
    updateReplay(player, 500);
    ASSERT_EQ(player.display.notices.size(), 1u);
    EXPECT_NEAR(player.display.notices[0].age, age + 0.5f, 1e-4);
    // The limit of one second per frame applies to replay time, not to this fading. Were the frame
    // dropped, the notice would still be showing; instead its age passes 2.8 seconds.
    updateReplay(player, 3000);
    EXPECT_TRUE(player.display.notices.empty());
}

}  // namespace
}  // namespace vandrel
