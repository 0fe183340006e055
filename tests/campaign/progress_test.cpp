/*
 * Checks that campaign progress survives as empty-looking marker files, one for each cleared or
 * skipped level at a difficulty, and that the next level is worked out from them. The fixture
 * points LOCALAPPDATA at a fresh folder, and the tests either put markers there directly or let
 * CampaignProgress write them. Progress is held in memory by difficulty and universe, and files on
 * disk count only after load has been called for that pair.
 */
#include "campaign/progress.h"

#include <gtest/gtest.h>

#include <fstream>

#include "environment.h"
#include "test_folder.h"

namespace vandrel {
namespace {

class Progress : public testing::Test {
protected:
    // The variable is set before any test body runs, so loads and writes go to this test's own
    // folder and not to the real user data.
    void SetUp() override {
        root_ = test::freshTestFolder("vandrel-campaign");
        env_.set("LOCALAPPDATA", root_.string());
        std::filesystem::create_directories(folder());
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::filesystem::path folder() const { return root_ / "Vandrel"; }
    // Only the name and presence of a marker matter to these tests, so its content is a single
    // newline. The temporary stream closes at the end of the statement, before a load can look for
    // the file.
    void marker(const std::string& name) { std::ofstream(folder() / name).put('\n'); }
    // Levels of universe 1 at Medium: 'c' cleared, 's' skipped, 'b' both, '.' neither.
    CampaignProgress universeOne(const std::string& levels) {
        // Position 0 in the string stands for level 1, hence the added one.
        for (size_t i = 0; i < levels.size(); ++i) {
            const LevelKey key{1, int32_t(i) + 1};
            if (levels[i] == 'c' || levels[i] == 'b') marker(clearedMarkerName(key, Difficulty::Medium));
            if (levels[i] == 's' || levels[i] == 'b') marker(skippedMarkerName(key, Difficulty::Medium));
        }
        // Loading comes last because it reads the markers written above. A new object each time
        // keeps earlier results out.
        CampaignProgress progress;
        progress.load(Difficulty::Medium, 1);
        return progress;
    }

    std::filesystem::path root_;
    test::ScopedEnvironment env_;
};

TEST_F(Progress, MarkerNamesCarryUniverseLevelAndDifficulty) {
    // Medium is the difficulty without a suffix. The others add theirs after the level, and a skip
    // adds ".skip" after that.
    EXPECT_EQ(clearedMarkerName({3, 12}, Difficulty::Medium), "campaign-v1-u3-l12");
    EXPECT_EQ(clearedMarkerName({3, 12}, Difficulty::Easy), "campaign-v1-u3-l12-easy");
    EXPECT_EQ(clearedMarkerName({1, 1}, Difficulty::Hard), "campaign-v1-u1-l1-hard");
    EXPECT_EQ(skippedMarkerName({4, 20}, Difficulty::VeryHard), "campaign-v1-u4-l20-very-hard.skip");
}

TEST_F(Progress, NextAndFirstUnclearedLevels) {
    struct Case {
        const char* levels;
        int32_t cleared, next, firstUncleared;
    };
    // The next level is the lowest one neither cleared nor skipped, so "cccs......" gives 5. When
    // none is left it falls back to the first uncleared one, so skips at 4 and 9 give 4. With all
    // ten cleared it stays at 10, while firstUncleared gives 0. A level with both markers counts
    // as cleared.
    for (const Case& c : {Case{"..........", 0, 1, 1}, Case{"cccs......", 3, 5, 4}, Case{"cccsccccsc", 8, 4, 4},
                          Case{"cccsbccccc", 9, 4, 4}, Case{"cccccccccc", 10, 10, 0}, Case{"s.........", 0, 2, 1},
                          Case{"ssssssssss", 0, 1, 1}}) {
        SCOPED_TRACE(c.levels);
        // Markers from the previous row would otherwise still be on disk and add to this one.
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder());
        const CampaignProgress progress = universeOne(c.levels);
        EXPECT_EQ(progress.clearedCount(Difficulty::Medium, 1), c.cleared);
        EXPECT_EQ(progress.nextLevel(Difficulty::Medium, 1), c.next);
        EXPECT_EQ(progress.firstUncleared(Difficulty::Medium, 1), c.firstUncleared);
    }
}

TEST_F(Progress, LoadReadsOnlyThatDifficultysRegularFiles) {
    marker("campaign-v1-u2-l1-hard");
    marker("campaign-v1-u2-l2");
    // A folder bearing a marker's name must not count as a clear, so level 3 stays uncleared.
    std::filesystem::create_directories(folder() / "campaign-v1-u2-l3-hard");
    CampaignProgress progress;
    EXPECT_EQ(progress.clearedCount(Difficulty::Hard, 2), 0);  // not loaded yet
    progress.load(Difficulty::Hard, 2);
    EXPECT_EQ(progress.clearedCount(Difficulty::Hard, 2), 1);
    EXPECT_TRUE(progress.isCleared(Difficulty::Hard, {2, 1}));
    EXPECT_FALSE(progress.isCleared(Difficulty::Hard, {2, 3}));
    EXPECT_EQ(progress.nextLevel(Difficulty::Hard, 2), 2);
    // The level 2 marker belongs to Medium and is on disk, but only Hard was loaded, so Medium
    // still counts nothing.
    EXPECT_EQ(progress.clearedCount(Difficulty::Medium, 2), 0);
}

TEST_F(Progress, MarksAreWrittenAndReadBack) {
    CampaignProgress progress;
    progress.load(Difficulty::Hard, 3);
    EXPECT_TRUE(progress.markCleared({3, 12}, Difficulty::Hard));
    EXPECT_TRUE(progress.markSkipped({3, 1}, Difficulty::Hard));
    EXPECT_FALSE(progress.campaignSaveFailed);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder() / "campaign-v1-u3-l12-hard"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder() / "campaign-v1-u3-l1-hard.skip"));
    // Level 1 is skipped and 12 is cleared in memory already, so 2 is next without another load.
    EXPECT_EQ(progress.nextLevel(Difficulty::Hard, 3), 2);

    // A second object has nothing in memory, so what it reports can only come from the files.
    CampaignProgress later;
    later.load(Difficulty::Hard, 3);
    EXPECT_EQ(later.clearedCount(Difficulty::Hard, 3), 1);
    EXPECT_TRUE(later.isCleared(Difficulty::Hard, {3, 12}));
    EXPECT_EQ(later.nextLevel(Difficulty::Hard, 3), 2);
    EXPECT_EQ(later.firstUncleared(Difficulty::Hard, 3), 1);
}

TEST_F(Progress, AWriteThatFailsKeepsAClearButNotASkip) {
    CampaignProgress progress;
    progress.load(Difficulty::Medium, 1);
    // A data folder that cannot be made: its parent is a regular file.
    std::ofstream(root_ / "blocked").put('\n');
    // The folder is looked up again at each write, so changing the variable after load is enough
    // to make the same object fail, and restoring it lets later writes succeed.
    env_.set("LOCALAPPDATA", (root_ / "blocked").string());
    EXPECT_FALSE(progress.markSkipped({1, 1}, Difficulty::Medium));
    EXPECT_TRUE(progress.campaignSaveFailed);
    // The failed skip was not kept in memory either, so level 1 is still next.
    EXPECT_EQ(progress.nextLevel(Difficulty::Medium, 1), 1);
    EXPECT_FALSE(progress.markCleared({1, 2}, Difficulty::Medium));
    EXPECT_TRUE(progress.campaignSaveFailed);
    // A clear is kept for the session even when its marker could not be written.
    EXPECT_TRUE(progress.isCleared(Difficulty::Medium, {1, 2}));
    EXPECT_EQ(progress.clearedCount(Difficulty::Medium, 1), 1);
    env_.set("LOCALAPPDATA", root_.string());
    EXPECT_TRUE(progress.markSkipped({1, 1}, Difficulty::Medium));
    EXPECT_FALSE(progress.campaignSaveFailed);
    // Level 1 is now skipped and level 2 is still cleared from the failed attempt, which leaves 3.
    EXPECT_EQ(progress.nextLevel(Difficulty::Medium, 1), 3);
}

}  // namespace
}  // namespace vandrel
