/*
 * Takes finished matches through saving, listing and viewing their replays, using the same press
 * routing as the run loop. The matches are not played: finishMatch and winCampaignLevel put the
 * state straight into a lost or won end, after which endOfMatchButtonNow tells whether the replay
 * button is offered and where. Saves go to a fresh data folder and are read back from disk.
 * Further tests press that same button under other panels to fix the order in which they take
 * clicks, and check when the match clock stops for the replay screens.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/motion.h"
#include "environment.h"
#include <fstream>
#include "menus/main_menu.h"
#include "campaign/ui/campaign_ui.h"
#include "menus/options_panel.h"
#include "replay/ui/replays_ui.h"
#include "ui/widgets.h"
#include "screens_fixture.h"
#include "storage/data_folder.h"
#include "test_folder.h"

namespace vandrel {
namespace {

using test::Screens;

class ReplaysScreens : public ::testing::Test {
protected:
    // The variable is redirected before a test builds its screens, so replays are written to and
    // listed from the fresh test folder instead of the player's own data.
    void SetUp() override {
        folder = test::freshTestFolder("replays-screens");
        environment.set("LOCALAPPDATA", folder.string());
    }
    // Runs before the fixture's members are destroyed, so the folder is removed while the
    // redirected variable is still in force.
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A custom match just lost, as if started from the menus, with its landings faded.
    static void finishMatch(Screens& s) {
        s.game.navigation.appScreen = AppScreen::Playing;
        s.game.match.canResume = true;
        // A defeat of the local side is enough for the end screen, without gameOver. A fresh game
        // has no landing notices that would hold it back.
        s.game.match.state.localDefeated = true;
    }

    std::filesystem::path folder;
    test::ScopedEnvironment environment;
};

TEST_F(ReplaysScreens, MainMenuOpensTheListAndBackReturns) {
    Screens s;
    s.click(main_menu::replays);
    EXPECT_EQ(currentScreen(s.game), Screen::Replays);
    EXPECT_EQ(s.game.replays.page, ReplaysPage::List);
    EXPECT_TRUE(s.game.replays.statusText.empty()) << "a missing folder is an empty list";
    EXPECT_FALSE(cornerButtonsShown(s.game));
    s.click(replays_ui::listBack);
    EXPECT_EQ(currentScreen(s.game), Screen::MainMenu);
}

// One button has two jobs. Until the match's replay is saved it opens the name dialog; afterwards
// the same button opens the list.
TEST_F(ReplaysScreens, TheEndOfMatchButtonSavesThenViews) {
    Screens s;
    finishMatch(s);
    ASSERT_EQ(currentScreen(s.game), Screen::MatchEnd);
    const auto button = endOfMatchButtonNow(s.game);
    ASSERT_TRUE(button.has_value());
    EXPECT_EQ(button->y, 487) << "a random map: under the panel";
    // Options open over the end screen must withdraw the button; it is closed again so that the
    // press below can land.
    s.game.navigation.optionsOpen = true;
    EXPECT_FALSE(endOfMatchButtonNow(s.game).has_value());
    s.game.navigation.optionsOpen = false;

    s.click(*button);
    ReplaysScreen& replays = s.game.replays;
    ASSERT_EQ(replays.page, ReplaysPage::NameDialog);
    EXPECT_EQ(replays.replayName, "Custom Game");
    EXPECT_EQ(replays.replaySubtitle, "Custom Game / Medium");
    EXPECT_FALSE(replays.replayVictory);
    EXPECT_EQ(currentScreen(s.game), Screen::Replays);
    s.click(replays_ui::save);
    EXPECT_EQ(replays.page, ReplaysPage::Closed);
    EXPECT_TRUE(s.game.match.replaySaved);
    // Lists the folder anew rather than trusting the screen's state, so this shows that one file
    // was written and can be read.
    const auto listed = listReplays(DataFolder::path("replays"));
    ASSERT_TRUE(listed && listed->size() == 1);
    EXPECT_EQ(listed->front().name, "Custom Game");

    s.click(*endOfMatchButtonNow(s.game));  // now "View replays"
    EXPECT_EQ(replays.page, ReplaysPage::List);
    ASSERT_EQ(replays.headers.size(), 1u);
    s.click(replays_ui::entry(0));
    EXPECT_EQ(replays.page, ReplaysPage::Player);
    EXPECT_TRUE(replays.statusText.empty());
    s.click(replays_ui::playerBack);
    EXPECT_EQ(replays.page, ReplaysPage::List);
    // Going back from the player must not empty the headers that were read when the list opened.
    EXPECT_EQ(replays.headers.size(), 1u) << "the list is kept";
}

TEST_F(ReplaysScreens, AFailedSaveKeepsTheDialog) {
    Screens s;
    finishMatch(s);
    // A file where the data folder's "replays" folder would go.
    std::filesystem::create_directories(DataFolder::path(""));
    std::ofstream(DataFolder::path("replays")) << "x";
    s.click(*endOfMatchButtonNow(s.game));
    s.click(replays_ui::save);
    ReplaysScreen& replays = s.game.replays;
    // On failure the dialog stays open with its message and the match stays unsaved, so the player
    // can try again or cancel back to the end screen.
    EXPECT_EQ(replays.page, ReplaysPage::NameDialog);
    EXPECT_EQ(replays.statusText, "Could not save the replay. Please retry.");
    EXPECT_FALSE(s.game.match.replaySaved);
    s.click(replays_ui::cancel);
    EXPECT_EQ(replays.page, ReplaysPage::Closed);
    EXPECT_EQ(currentScreen(s.game), Screen::MatchEnd);
}

// A campaign level won as the run loop leaves it: over, reported, its landings faded and the
// celebration closed, so the result panel is up.
void winCampaignLevel(Screens& s, LevelKey key, Difficulty difficulty) {
    // Starting the level replaces the whole match, so the flags have to be set after it.
    s.game.match = startLevel(key, difficulty, s.game.navigation.appScreen);
    s.game.match.state.gameOver = true;
    s.game.match.state.winner = 1;
    s.game.match.celebration.acknowledged = true;
    // Comes last because it takes the match as it stands: the win must already be in the state
    // when it is reported.
    reportWonLevel(s.game.campaign, s.game.records, s.game.match);
}

TEST_F(ReplaysScreens, AWonCampaignLevelOffersSaveReplayOverItsResultPanel) {
    Screens s;
    winCampaignLevel(s, {3, 12}, Difficulty::Hard);
    ASSERT_EQ(currentScreen(s.game), Screen::Campaign);
    const std::optional<Rectangle> button = endOfMatchButtonNow(s.game);
    ASSERT_TRUE(button.has_value()) << "the result panel leaves the button out";
    // The numbers fix the button's place inside the result panel: it covers x 387 to 573 and y 315
    // to 359.
    EXPECT_EQ(button->x, 387);
    EXPECT_EQ(button->y, 315);
    EXPECT_EQ(button->width, 186);
    EXPECT_EQ(button->height, 44);

    s.click(*button);
    ReplaysScreen& replays = s.game.replays;
    ASSERT_EQ(replays.page, ReplaysPage::NameDialog);
    EXPECT_EQ(currentScreen(s.game), Screen::Replays);
    // The level key {3, 12} supplies both texts: the name stops at the level, and the subtitle
    // adds the difficulty it was played on.
    EXPECT_EQ(replays.replayName, "Universe 3 / Level 12");
    EXPECT_EQ(replays.replaySubtitle, "Universe 3 / Level 12 / Hard");
    EXPECT_TRUE(replays.replayVictory);
    s.click(replays_ui::save);
    EXPECT_EQ(replays.page, ReplaysPage::Closed);
    EXPECT_TRUE(s.game.match.replaySaved);
    EXPECT_EQ(currentScreen(s.game), Screen::Campaign) << "back to the result panel";
    const auto listed = listReplays(DataFolder::path("replays"));
    ASSERT_TRUE(listed && listed->size() == 1);
    EXPECT_EQ(listed->front().name, "Universe 3 / Level 12");
    EXPECT_EQ(listed->front().subtitle, "Universe 3 / Level 12 / Hard");
    EXPECT_TRUE(listed->front().victory);

    s.click(*endOfMatchButtonNow(s.game));  // now "View replays"
    EXPECT_EQ(replays.page, ReplaysPage::List);
    EXPECT_EQ(replays.headers.size(), 1u);
}

// Presses one spot again and again while a different thing covers it each time, and undoes each
// cover before the next. The dialog must stay closed until nothing is left on top.
TEST_F(ReplaysScreens, TheCampaignButtonKeepsItsPlaceInTheClickOrder) {
    Screens s;
    winCampaignLevel(s, {1, 2}, Difficulty::Medium);
    // Overrides the win the helper has set up, so that the lost form of the result panel is
    // tested.
    s.game.match.state.winner = 2;  // lost instead: "Retry"
    s.game.match.state.localDefeated = true;
    // A fixed rectangle, because endOfMatchButtonNow gives nothing while the button is hidden and
    // the presses must still be aimed at its place.
    const Rectangle button = replays_ui::endOfMatchMiddle;
    ASSERT_TRUE(endOfMatchButtonNow(s.game).has_value()) << "a lost level offers it too";

    // Landings still fading: no button, and the press reaches nothing.
    s.game.match.notices.push_back({});
    EXPECT_FALSE(endOfMatchButtonNow(s.game).has_value());
    s.click(button);
    EXPECT_EQ(s.game.replays.page, ReplaysPage::Closed);
    s.game.match.notices.clear();

    // A campaign step open over the finished level hides it and takes the press: the
    // difficulty step's second button lies under it.
    s.game.campaign.page = CampaignPage::Difficulty;
    EXPECT_FALSE(endOfMatchButtonNow(s.game).has_value());
    // The press lands on the button's centre. For the place measured in the test above that is
    // (480, 337), inside "Hard", which spans x 315 to 645 and y 300 to 350.
    s.click(button);
    EXPECT_EQ(s.game.replays.page, ReplaysPage::Closed);
    EXPECT_EQ(s.game.campaign.page, CampaignPage::UniverseHome) << "\"Hard\" (315, 300, 330, 50) took it";
    s.game.campaign.page = CampaignPage::None;

    // Options over it: the panel takes every press.
    s.game.navigation.optionsOpen = true;
    EXPECT_FALSE(endOfMatchButtonNow(s.game).has_value());
    s.click(button);
    EXPECT_EQ(s.game.replays.page, ReplaysPage::Closed);
    s.game.navigation.optionsOpen = false;

    // The friends screen is first in the order when open.
    s.game.friends.start = [](std::string) { return PendingResult<FriendsChannelReply>(); };
    s.game.friendsUi.state = FriendsPanel::Friends;
    s.click(button);
    EXPECT_EQ(s.game.replays.page, ReplaysPage::Closed) << "the friends screen takes presses before it";
    s.game.friendsUi.state = FriendsPanel::None;

    // Over the result panel it comes first.
    s.click(button);
    // With the covers gone the same press opens the dialog, which shows that the earlier ones were
    // stopped by what lay on top and not by a wrong position.
    EXPECT_EQ(s.game.replays.page, ReplaysPage::NameDialog);
    EXPECT_EQ(s.game.replays.replaySubtitle, "Universe 1 / Level 2 / Medium");
    EXPECT_FALSE(s.game.replays.replayVictory);
}

TEST_F(ReplaysScreens, TheReplaysScreenStopsTheMatchClockAndOnlyAPlayingReplayMoves) {
    Screens s;
    s.game.navigation.appScreen = AppScreen::Playing;
    s.game.match.canResume = true;
    s.game.match.state.mode = MatchMode::RealTime;
    EXPECT_TRUE(somethingMoves(s.game, true));
    // The match is left running underneath, so the change in the two checks that follow comes from
    // the replay list alone.
    openReplayList(s.game.replays);
    FrameTime time;
    time.focused = true;
    EXPECT_TRUE(clockConditions(s.game, time).replaysOpen);
    EXPECT_FALSE(somethingMoves(s.game, true)) << "the list is still, and the match under it stopped";
    s.game.replays.page = ReplaysPage::Player;
    // Being on the player page is not what counts as movement; the replay has to be playing, and
    // the window focused.
    s.game.replays.player.playing = true;
    EXPECT_TRUE(somethingMoves(s.game, true));
    EXPECT_FALSE(somethingMoves(s.game, false)) << "not while the window is elsewhere";
}

}  // namespace
}  // namespace vandrel

namespace vandrel {
namespace {

// The Add-friend panel lies over the "Save replay" button of a finished custom match on a
// chosen map; a press on one of the panel's buttons where they overlap belongs to the panel.
TEST_F(ReplaysScreens, TheFriendsPanelOverTheEndOfMatchButtonTakesThePress) {
    // One press and the panel state it must lead to. The text names the case when a check fails.
    struct Case {
        const char* what;
        Vector2 point;
        FriendsPanel after;
    };
    const Case cases[] = {
        {"Paste code or invite", {420, 300}, FriendsPanel::AddFriend},  // nothing to paste: a notice
        {"Enter friend code", {530, 300}, FriendsPanel::EnterCode},
    };
    // Each case gets new screens, since its press changes the panel state the next case would
    // start from.
    for (const Case& c : cases) {
        Screens s;
        finishMatch(s);
        s.game.menus.replaySetup.chosenMap = MapSpec::fromSettings(defaultMapSettings());
        ASSERT_EQ(currentScreen(s.game), Screen::MatchEnd) << c.what;
        const std::optional<Rectangle> button = endOfMatchButtonNow(s.game);
        ASSERT_TRUE(button.has_value()) << c.what;
        // Guards the test itself: if the layout moved and the point left the button, the checks
        // below would pass without any overlap.
        ASSERT_TRUE(hit(c.point, *button)) << c.what << ": the point is in the overlap";
        s.game.friendsUi.state = FriendsPanel::AddFriend;
        s.click(c.point);
        // Two sides of one press: the panel's state shows that it got the press, and the closed
        // replay page shows that the button behind did not get it as well.
        EXPECT_EQ(s.game.friendsUi.state, c.after) << c.what;
        EXPECT_EQ(s.game.replays.page, ReplaysPage::Closed) << c.what << ": no name dialog behind the panel";
        EXPECT_EQ(currentScreen(s.game), Screen::MatchEnd) << c.what;
    }
}

}  // namespace
}  // namespace vandrel
