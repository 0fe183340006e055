/*
 * Checks the state a match starts with, how the selection is settled after planets change hands,
 * and when a match counts as moving. The matches are built from one seeded map, and the tests then
 * set fields of the match and the play view directly instead of playing up to the situation.
 */
#include "play/play_view.h"

#include <gtest/gtest.h>

namespace vandrel {
namespace {

// The fixed seed makes repeated calls give the same map, which the comparison of map codes relies
// on.
MapSpec sevenPlanets() {
    MapSettings settings = defaultMapSettings();
    settings.seed = 12345;
    return MapSpec::fromSettings(settings);
}

TEST(Match, StartsAsANewMatchOnItsMap) {
    PlayView playView;
    Match match(sevenPlanets());
    EXPECT_EQ(match.state.planets.size(), 7u);
    ASSERT_TRUE(match.map.has_value());
    EXPECT_EQ(match.map->code(), sevenPlanets().code());
    EXPECT_EQ(playView.fleetPercent, 50);
    EXPECT_TRUE(match.viewResetPending);
    EXPECT_FALSE(match.canResume);
    EXPECT_FALSE(match.serverDriven());
    EXPECT_TRUE(playView.selection.empty());
}

TEST(Match, DifficultyOverrideReplacesTheMapsDifficulty) {
    Match match(sevenPlanets(), Difficulty::Hard);
    EXPECT_EQ(match.state.difficulty, Difficulty::Hard);
}

// Gives the first matching index, or -1 when there is none, so callers check the result before
// using it.
int32_t planetOwnedBy(const Match& match, int32_t owner, int32_t skip = -1) {
    for (size_t i = 0; i < match.state.planets.size(); ++i)
        if (match.state.planets[i].owner == owner && int32_t(i) != skip) return int32_t(i);
    return -1;
}

TEST(Match, SettlingDropsLostPlanetsFromTheSelection) {
    PlayView playView;
    Match match(sevenPlanets());
    int32_t own = planetOwnedBy(match, 1);
    int32_t neutral = planetOwnedBy(match, 0);
    ASSERT_GE(own, 0);
    ASSERT_GE(neutral, 0);

    playView.selection = {own};
    playView.arrivalsOpen = true;
    EXPECT_FALSE(settleSelection(match, playView, true));
    EXPECT_EQ(playView.selection, std::vector<int32_t>{own});
    EXPECT_TRUE(playView.arrivalsOpen);

    // A planet lost while selected leaves; the floating panel is placed again.
    playView.selection = {neutral, own};
    playView.panelMoved = true;
    EXPECT_TRUE(settleSelection(match, playView, true));
    EXPECT_EQ(playView.selection, std::vector<int32_t>{own});
    EXPECT_FALSE(playView.panelMoved);
    EXPECT_FALSE(playView.arrivalsOpen);

    // Nothing left: the selection modes end.
    playView.selection = {neutral};
    playView.selectMore = true;
    playView.autoMode = true;
    EXPECT_FALSE(settleSelection(match, playView, false));
    EXPECT_TRUE(playView.selection.empty());
    EXPECT_FALSE(playView.selectMore);
    EXPECT_FALSE(playView.autoMode);
}

// Each cause of movement is tried alone: the ticks are reset and the notices cleared before the
// next one.
TEST(Match, MovesOnlyWhilePlayedAndSomethingRuns) {
    Match match(sevenPlanets());
    AppScreen screen = AppScreen::MainMenu;
    EXPECT_FALSE(matchIsMoving(match, screen));  // turn-based, behind the menus
    screen = AppScreen::Playing;
    EXPECT_FALSE(matchIsMoving(match, screen));  // planning
    match.state.resolveTicksLeft = 5;
    EXPECT_TRUE(matchIsMoving(match, screen));
    match.state.resolveTicksLeft = 0;
    // An empty notice is enough, as its mere presence counts.
    match.notices.push_back({});
    EXPECT_TRUE(matchIsMoving(match, screen));
    match.notices.clear();
    match.state.mode = MatchMode::RealTime;
    EXPECT_TRUE(matchIsMoving(match, screen));
    // The mode is still real time, so this shows that pausing outweighs it.
    match.paused = true;
    EXPECT_FALSE(matchIsMoving(match, screen));
}

}  // namespace
}  // namespace vandrel
