// The campaign screens' buttons and what their clicks do, on a data folder of the test's own.
#include "campaign/ui/campaign_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "environment.h"
#include "test_folder.h"

namespace vandrel {
namespace {

// Drives the screens through the same two calls throughout: campaignButtons for what is shown and
// clickCampaign for a press. The screen, records, match and app screen are passed to both, so one
// click can change any of the four, and the tests read the result from these members. Progress
// lives in marker files under root_, which tests create beforehand or look for afterwards.
class CampaignUi : public testing::Test {
protected:
    void SetUp() override {
        root_ = test::freshTestFolder("vandrel-campaign-ui");
        // Set before any test body runs, so that markers are read from and written to the test's
        // own folder.
        env_.set("LOCALAPPDATA", root_.string());
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::filesystem::path marker(const std::string& name) const { return root_ / "Vandrel" / name; }
    // Levels of universe u at Hard: 'c' cleared, 's' skipped, '.' neither; then the home.
    void openWith(int32_t universe, const std::string& levels) {
        std::filesystem::create_directories(root_ / "Vandrel");
        for (size_t i = 0; i < levels.size(); ++i) {
            // Levels count from 1 while the string counts from 0: in "cccs" the 's' at index 3
            // marks level 4 as skipped. Files are only added, so markers from an earlier openWith
            // in the same test stay on disk.
            const LevelKey key{universe, int32_t(i) + 1};
            if (levels[i] == 'c') std::ofstream(marker(clearedMarkerName(key, Difficulty::Hard))).put('\n');
            if (levels[i] == 's') std::ofstream(marker(skippedMarkerName(key, Difficulty::Hard))).put('\n');
        }
        // Comes last, once the markers exist, so that the opened home reflects them.
        openUniverse(screen_, Difficulty::Hard, universe);
    }
    // The campaign match of the level, ended: won by seat 1 or lost.
    void finish(LevelKey key, bool won) {
        match_ = startLevel(key, Difficulty::Hard, appScreen_);
        // A loss is not a finished game here: gameOver stays false, winner is 0 and localDefeated
        // alone tells that the player is out. A win sets gameOver with seat 1 as winner.
        match_.state.gameOver = won;
        match_.state.winner = won ? 1 : 0;
        match_.state.localDefeated = !won;
        // The result panel belongs to no page. It shows with the page at None, as the tests of the
        // panel rely on.
        screen_.page = CampaignPage::None;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const CampaignButton& b : campaignButtons(screen_, records_, match_, appScreen_)) out.push_back(b.text);
        return out;
    }
    const CampaignButton* find(const std::string& text) const {
        // The list is kept in a member because the returned pointer refers into it. The pointer
        // holds until the next find or click, which rebuilds the list. With equal texts the first
        // button wins.
        buttons_ = campaignButtons(screen_, records_, match_, appScreen_);
        const auto found =
            std::find_if(buttons_.begin(), buttons_.end(), [&](const CampaignButton& b) { return b.text == text; });
        return found == buttons_.end() ? nullptr : &*found;
    }
    void click(const std::string& text) {
        const CampaignButton* b = find(text);
        // A missing button fails the test but returns from click alone; the steps after it in the
        // test still run.
        ASSERT_NE(b, nullptr) << text;
        // Two units in from the top left corner is inside the button. Disabled buttons are clicked
        // the same way, so it is clickCampaign that has to ignore them.
        clickCampaign(screen_, records_, match_, appScreen_, {b->rect.x + 2, b->rect.y + 2});
    }

    std::filesystem::path root_;
    test::ScopedEnvironment env_;
    CampaignScreen screen_;
    RecordsService records_;
    Match match_ = makeBackgroundMatch();
    AppScreen appScreen_ = AppScreen::MainMenu;  // the run loop's, beside the match
    // Mutable so that find can refill it while remaining const.
    mutable std::vector<CampaignButton> buttons_;
};

TEST_F(CampaignUi, StartingALevelPlaysItsPlanetsAsACampaignMatch) {
    match_ = startLevel({2, 1}, Difficulty::Hard, appScreen_);
    EXPECT_TRUE(match_.isCampaign);
    EXPECT_EQ(match_.campaignUniverse, 2);
    EXPECT_EQ(match_.campaignLevel, 1);
    EXPECT_FALSE(match_.map.has_value());
    EXPECT_EQ(appScreen_, AppScreen::Playing);
    EXPECT_TRUE(match_.canResume);
    EXPECT_EQ(match_.state.difficulty, Difficulty::Hard);
    EXPECT_EQ(match_.state.mode, MatchMode::TurnBased);
    // The planets must equal the level's own layout exactly, and no map is attached to the match.
    EXPECT_EQ(match_.state.planets, levelPlanets({2, 1}));
    EXPECT_FALSE(campaignScreenShown(screen_, match_, appScreen_));
}

TEST_F(CampaignUi, DifficultyStepOpensTheUniverseHome) {
    screen_.page = CampaignPage::Difficulty;
    EXPECT_EQ(texts(), (std::vector<std::string>{"Easy", "Medium", "Hard", "Very Hard", "Back"}));
    EXPECT_TRUE(find("Medium")->primary);
    click("Hard");
    EXPECT_EQ(screen_.page, CampaignPage::UniverseHome);
    EXPECT_EQ(screen_.difficulty, Difficulty::Hard);
    EXPECT_EQ(screen_.summaryLine, "Turn based  /  One rival");
    // Changing the universe stays on the home page and replaces the summary line, so the first
    // Back below still leads to the difficulty step and the second one leaves the campaign.
    click("Universe 3");
    EXPECT_EQ(screen_.universe, 3);
    EXPECT_EQ(screen_.summaryLine, "7 planets  /  1 rival  /  0 Crowns");
    click("Back");
    EXPECT_EQ(screen_.page, CampaignPage::Difficulty);
    click("Back");
    EXPECT_EQ(screen_.page, CampaignPage::None);
    EXPECT_FALSE(campaignScreenShown(screen_, match_, appScreen_));
}

TEST_F(CampaignUi, UniverseHomeButtons) {
    openWith(1, "");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Universe 1", "Universe 2", "Universe 3", "Universe 4", "Play level 1",
                                                 "Leaderboard", "Back"}));
    // With nothing cleared there is no replay button, and Leaderboard sits at 380. Once levels are
    // cleared it moves to 514, as checked below.
    EXPECT_EQ(find("Leaderboard")->rect.x, 380);

    openWith(1, "cccsccccc");
    // Level 10 is neither cleared nor skipped.
    EXPECT_NE(find("Play level 10"), nullptr);
    // The skipped level 4 does not hold the player back: level 10 is the one to play, and level 4
    // is offered on a button of its own.
    EXPECT_NE(find("Revisit uncleared level 4"), nullptr);
    EXPECT_EQ(find("Leaderboard")->rect.x, 514);
    EXPECT_NE(find("Replay cleared levels"), nullptr);

    openWith(1, "cccscccccc");
    // Now level 10 is cleared too and level 4 is the one level left, so it becomes the main button
    // and the separate revisit button goes away.
    EXPECT_NE(find("Play level 4"), nullptr);
    EXPECT_EQ(find("Revisit uncleared level 4"), nullptr);

    openWith(1, "cccccccccc");
    // Level 4 has both markers at this point, its skip file remaining from the calls above.
    // Cleared outranks skipped, so nothing is left to play and the last level is offered again.
    EXPECT_NE(find("Replay level 10"), nullptr);

    openWith(4, "c");
    // One cleared level makes level 2 the next, and it is still map 1, played from swapped
    // starting worlds.
    EXPECT_EQ(screen_.summaryLine, "Map 1 of 10  /  Away leg - swap starting worlds");
    click("Play level 2");
    EXPECT_EQ(match_.campaignUniverse, 4);
    EXPECT_EQ(match_.campaignLevel, 2);
    EXPECT_EQ(screen_.page, CampaignPage::None);
}

TEST_F(CampaignUi, TheListAndTheLeaderboardAskTheRecordsServiceForTheirUniverse) {
    std::filesystem::create_directories(marker("campaign-records-1003-2"));
    // The file stays empty: the 30 turns expected for level 2 further down come from its name. It
    // has to exist before the list is opened.
    std::ofstream(marker("campaign-records-1003-2") / "2 30 5.best").flush();
    openWith(3, "cc");
    click("Replay cleared levels");
    EXPECT_TRUE(recordsScreensOpen(screen_));
    // Opening the list asks for the rows of its levels. The leaderboard below makes a request as
    // well, but with wantRows off.
    EXPECT_TRUE(records_.wantRows && records_.requestWanted);
    EXPECT_EQ(records_.boardUniverse, 3);
    EXPECT_EQ(records_.boardDifficulty, int32_t(Difficulty::Hard));
    EXPECT_EQ(records_.levelRows[2].bestTurns, 30);  // the device's best before any answer
    click("Back");
    EXPECT_FALSE(recordsScreensOpen(screen_));

    click("Leaderboard");
    EXPECT_EQ(screen_.page, CampaignPage::Leaderboard);
    EXPECT_TRUE(recordsScreensOpen(screen_));
    EXPECT_FALSE(records_.wantRows);
    EXPECT_FALSE(records_.nearMe);
    EXPECT_TRUE(records_.requestWanted);
    clickCampaign(screen_, records_, match_, appScreen_, {481 + 5, 438 + 5});  // Back
    EXPECT_EQ(screen_.page, CampaignPage::UniverseHome);
}

TEST_F(CampaignUi, LevelListPagesAndOrders) {
    openWith(3, "c.ccccccc");  // 8 cleared levels
    click("Replay cleared levels");
    EXPECT_EQ(screen_.page, CampaignPage::LevelList);
    // Level 2 is not cleared and so is missing from the list, which shifts later levels up by one
    // row.
    EXPECT_EQ(levelListOrder(screen_, records_), (std::vector<int32_t>{1, 3, 4, 5, 6, 7, 8, 9}));
    const auto rows = [&] {
        std::vector<int32_t> levels;
        for (const CampaignButton& b : campaignButtons(screen_, records_, match_, appScreen_))
            if (b.action == CampaignAction::OpenLevel) levels.push_back(b.value);
        return levels;
    };
    // Five rows fit on a page, so the eight levels split into 1, 3, 4, 5, 6 and then 7, 8, 9.
    EXPECT_EQ(rows(), (std::vector<int32_t>{1, 3, 4, 5, 6}));
    EXPECT_FALSE(find("Previous")->enabled);
    EXPECT_TRUE(find("Next")->enabled);
    click("Next");
    EXPECT_EQ(rows(), (std::vector<int32_t>{7, 8, 9}));
    EXPECT_FALSE(find("Next")->enabled);
    click("Next");  // disabled: nothing happens
    EXPECT_EQ(screen_.listPage, 1);

    // Best opportunities: levels without a best first, then by gain; ties keep level order.
    records_.levelRows[1].bestTurns = 15;  // reference 14: gain of 14 over 15
    // Level 3 is 18 turns above its reference and level 1 just one turn above its own, so level 3
    // must come first of the two.
    records_.levelRows[3].bestTurns = 40;  // reference 22: much to gain
    records_.levelRows[4].bestTurns = 1;   // nothing to gain
    records_.levelRows[5].bestTurns = 1;
    click("Best opportunities");
    // A new order starts from the first page again; the list was on the second one until this
    // click.
    EXPECT_EQ(screen_.listPage, 0);
    // 6 to 9 have no best and lead in level order. Then come 3 and 1 by gain, and last 4 and 5,
    // tied with nothing to gain.
    EXPECT_EQ(levelListOrder(screen_, records_), (std::vector<int32_t>{6, 7, 8, 9, 3, 1, 4, 5}));
    click("Level order");
    EXPECT_EQ(levelListOrder(screen_, records_).front(), 1);

    // Rows start at 191 and are 44 apart. The third row holds level 4, not 3, because level 2 is
    // absent.
    clickCampaign(screen_, records_, match_, appScreen_, {300, 191 + 44 * 2 + 5});  // the third row
    EXPECT_EQ(screen_.page, CampaignPage::LevelDetail);
    EXPECT_EQ(screen_.selectedLevel, 4);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Play level 4", "Back"}));
    click("Back");
    EXPECT_EQ(screen_.page, CampaignPage::LevelList);
    click("Back");
    EXPECT_EQ(screen_.page, CampaignPage::UniverseHome);
}

TEST_F(CampaignUi, ResultPanelAfterALoss) {
    openWith(1, "ccc");
    finish({1, 4}, false);
    EXPECT_TRUE(campaignScreenShown(screen_, match_, appScreen_));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Retry", "Levels", "Continue to next level"}));
    // Notices still fading keep the panel away.
    match_.notices.push_back({});
    EXPECT_FALSE(campaignScreenShown(screen_, match_, appScreen_));
    match_.notices.clear();

    finish({1, 10}, false);
    // Level 10 is the last of the universe, so there is no next level to continue to.
    EXPECT_EQ(texts(), (std::vector<std::string>{"Retry", "Levels"}));
    click("Retry");
    EXPECT_EQ(match_.campaignLevel, 10);
    EXPECT_FALSE(match_.state.gameOver);

    finish({1, 4}, false);
    click("Continue to next level");
    // Continuing after a loss records the level as skipped. With 1 to 3 cleared and 4 skipped, the
    // next level is 5, the one the match has moved on to.
    EXPECT_TRUE(std::filesystem::is_regular_file(marker("campaign-v1-u1-l4-hard.skip")));
    EXPECT_EQ(match_.campaignLevel, 5);
    EXPECT_EQ(screen_.progress.nextLevel(Difficulty::Hard, 1), 5);

    // A skip that cannot be written leaves the player on the panel with the save message.
    finish({1, 5}, false);
    std::ofstream(root_ / "blocked").put('\n');
    // The data folder now points at a regular file, below which no folder or marker can be
    // created.
    env_.set("LOCALAPPDATA", (root_ / "blocked").string());
    click("Continue to next level");
    // The match must not move on before the skip is saved: it stays the lost level 5, and progress
    // still names 5 as next.
    EXPECT_EQ(match_.campaignLevel, 5);
    EXPECT_TRUE(match_.state.localDefeated);
    EXPECT_TRUE(screen_.progress.campaignSaveFailed);
    EXPECT_EQ(screen_.progress.nextLevel(Difficulty::Hard, 1), 5);
}

TEST_F(CampaignUi, WonLevelIsReportedOnceAndOffersTheNextOne) {
    openWith(1, "c");
    finish({1, 2}, true);
    // Set before the report, because the report is what puts the match's score in the queue.
    match_.state.tick = 250;
    EXPECT_TRUE(reportWonLevel(screen_, records_, match_));
    // The run may ask again on a match already reported. The second call returns false, and the
    // queue still holds a single score.
    EXPECT_FALSE(reportWonLevel(screen_, records_, match_));
    EXPECT_TRUE(match_.campaignReported);
    EXPECT_TRUE(std::filesystem::is_regular_file(marker("campaign-v1-u1-l2-hard")));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Play level 3", "Levels"}));
    // Its score is queued for the server and shown at once.
    ASSERT_EQ(records_.queue.size(), 1u);
    EXPECT_EQ(records_.queue[0].level, 2);
    EXPECT_TRUE(std::filesystem::is_regular_file(marker("pending-scores") / (scoreKey(records_.queue[0]) + ".score")));
    // rfind from position 0 tests for a prefix, so the rest of the line is left open.
    EXPECT_EQ(records_.resultLine.rfind("First score! ", 0), 0u) << records_.resultLine;
    EXPECT_FALSE(screen_.scoreSaveFailed);

    click("Levels");
    EXPECT_EQ(screen_.page, CampaignPage::UniverseHome);
    // Level 1 came from the marker and level 2 from the report, so the count is 2.
    EXPECT_EQ(screen_.progress.clearedCount(Difficulty::Hard, 1), 2);
    EXPECT_EQ(appScreen_, AppScreen::MainMenu);
    EXPECT_FALSE(match_.canResume);
    EXPECT_FALSE(match_.isCampaign);
    // Leaving for the levels also ends the match: a background match with a map takes its place
    // and there is nothing to resume.
    EXPECT_TRUE(match_.map.has_value());

    // A lost or unfinished match reports nothing.
    finish({1, 3}, false);
    EXPECT_FALSE(reportWonLevel(screen_, records_, match_));
    match_ = makeBackgroundMatch();
    match_.state.gameOver = true;
    match_.state.winner = 1;
    // This one has ended and seat 1 has won it, yet it is no campaign match, so there is no level
    // to report.
    EXPECT_FALSE(reportWonLevel(screen_, records_, match_));
}

// The player left a Hard match of universe 2 for the menu and looked at universe 3 on Easy.
TEST_F(CampaignUi, TheResultPanelFollowsTheMatchsOwnDifficulty) {
    openWith(2, "c");
    finish({2, 3}, false);
    openUniverse(screen_, Difficulty::Easy, 3);
    screen_.page = CampaignPage::None;
    // Called for its effect on the screen. The match is lost and nothing is reported, but the
    // screen returns to the difficulty and universe of the match.
    reportWonLevel(screen_, records_, match_);
    EXPECT_EQ(screen_.difficulty, Difficulty::Hard);
    EXPECT_EQ(screen_.universe, 2);
    click("Continue to next level");
    EXPECT_TRUE(std::filesystem::is_regular_file(marker("campaign-v1-u2-l3-hard.skip")));
    EXPECT_EQ(match_.campaignUniverse, 2);
    EXPECT_EQ(match_.campaignLevel, 4);
    EXPECT_EQ(match_.state.difficulty, Difficulty::Hard);
    // Level 1 is cleared and 3 is now skipped, but 2 is neither. It stays the next level although
    // the match has gone on to 4.
    EXPECT_EQ(screen_.progress.nextLevel(Difficulty::Hard, 2), 2);
}

TEST_F(CampaignUi, ClearingTheLastLevelCompletesTheUniverse) {
    openWith(2, "ccccccccc");
    finish({2, 10}, true);
    reportWonLevel(screen_, records_, match_);
    // The win fills the last gap after nine cleared levels, so the panel offers no further level
    // and leads to the level choice or the menu.
    EXPECT_EQ(texts(), (std::vector<std::string>{"Choose a level", "Main menu"}));
    click("Main menu");
    EXPECT_EQ(screen_.page, CampaignPage::None);
    EXPECT_EQ(appScreen_, AppScreen::MainMenu);
    EXPECT_FALSE(campaignScreenShown(screen_, match_, appScreen_));
}

}  // namespace
}  // namespace vandrel
