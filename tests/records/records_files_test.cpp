// The ".score" and ".best" files: their names, what loading accepts, and pruning worse bests.
#include "records/records_files.h"

#include "records/result_lines.h"
#include "records_fixture.h"

namespace vandrel {
namespace {

using RecordsFiles = test::RecordsFolder;

// Takes difficulty before level, as the file names do, while the struct holds level first:
// score(3, 1, 5, 30, 10) is level 5 at difficulty 1. The last field comes from universeCode, which
// is 1003 for universe 3, so a score under another code has to be written out in full.
PendingScore score(int32_t universe, int32_t difficulty, int32_t level, int64_t turns, int64_t ships) {
    return {universe, level, difficulty, turns, ships, universeCode(universe)};
}

TEST_F(RecordsFiles, ScoreOfAWonMatchRoundsTurnsUpAndCountsShipsInFlight) {
    GameState state = levelState({3, 47}, Difficulty::Hard);
    state.tick = 601;  // 30 turns and a tick
    state.planets.assign(3, Planet{});
    state.planets[0].owner = 1;
    state.planets[0].ships = 150;
    state.planets[1].owner = 2;
    state.planets[1].ships = 99;
    state.planets[2].owner = 1;
    state.planets[2].ships = 50;
    state.fleets = {Fleet{1, 0, 1, 8, 0, 0}, Fleet{2, 1, 0, 40, 0, 0}};
    // Seat 1 has 150 and 50 ships on planets and 8 in flight, 208 in all; the 99 and 40 of seat 2
    // stay out. At 20 ticks to a turn, 601 ticks run one tick into turn 31.
    const PendingScore s = scoreOfWonMatch(state, {3, 47});
    EXPECT_EQ(s, (PendingScore{3, 47, 2, 31, 208, 1003}));
    // The key begins with the code and puts difficulty 2 before level 47, unlike the struct.
    EXPECT_EQ(scoreKey(s), "1003 2 47 31 208");
    // A whole number of turns must not be rounded up again: 600 ticks are exactly 30.
    state.tick = 600;
    EXPECT_EQ(scoreOfWonMatch(state, {3, 47}).turns, 30);
}

TEST_F(RecordsFiles, BetterMeansFewerTurnsThenMoreShips) {
    EXPECT_TRUE(isBetter({21, 1}, {22, 150}));
    EXPECT_TRUE(isBetter({22, 151}, {22, 150}));
    EXPECT_FALSE(isBetter({22, 140}, {22, 150}));
    EXPECT_FALSE(isBetter({22, 150}, {22, 150}));
    // Zero turns stand for no result. Compared as a plain number, 0 would be the fewest turns and
    // nothing could beat it.
    EXPECT_TRUE(isBetter({99, 0}, {0, 0}));
    EXPECT_FALSE(isBetter({0, 0}, {0, 0}));
}

TEST_F(RecordsFiles, PendingScoresAreReadOnlyFromExactNames) {
    // Valid here are the first two names and the one under code 3. The others fail on a leading
    // zero, a stray space, universe 5, difficulty 4, level 0 or 999, no turns, negative ships, a
    // wrong ending or a letter in place of a number. Zero ships and difficulty 0 are accepted.
    for (const char* name : {"1003 1 5 30 10.score", "1 0 2 7 0.score", "01 1 2 3 4.score", "1 1 2 3  4.score",
                             "1 1 2 3 4 .score", "3 1 5 30 10.score", "5 1 2 3 4.score", "1 4 2 3 4.score",
                             "1 1 0 3 4.score", "1 1 2 0 4.score", "1 1 2 3 -1.score", "1 1 999 3 4.score",
                             "1 1 2 3 4.score.123.tmp", "1 1 2 3 4.best", "1 1 2 x 4.score"})
        touch("pending-scores", name);
    // A folder with a well-formed name must not be taken for a score.
    std::filesystem::create_directories(folder("pending-scores") / "2 1 2 3 4.score");
    std::vector<PendingScore> queue = loadPendingScores();
    std::sort(queue.begin(), queue.end(), [](const auto& a, const auto& b) { return a.universe < b.universe; });
    // Universe code 3 is taken as universe 3 too; only 1003 is its own code.
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0], score(1, 0, 2, 7, 0));
    EXPECT_EQ(queue[1], score(3, 1, 5, 30, 10));
    // Written out because score() would fill in 1003; a score read from an old name keeps code 3.
    EXPECT_EQ(queue[2], (PendingScore{3, 5, 1, 30, 10, 3}));
    EXPECT_EQ(pendingScorePath(queue[1]), folder("pending-scores") / "1003 1 5 30 10.score");
}

TEST_F(RecordsFiles, NoDataFolderMeansAnEmptyQueue) {
    blockDataFolder();
    EXPECT_TRUE(loadPendingScores().empty());
    // With no folder to write to, storing reports false instead of throwing.
    EXPECT_FALSE(storeDeviceBest(score(1, 1, 2, 3, 4)));
}

TEST_F(RecordsFiles, TwoBestsOfALevelAfterACrashKeepTheBetterAndTheNextBetterOneRemovesBoth) {
    const std::string records = "campaign-records-1003-2";
    for (const char* name : {"47 31 208.best", "47 30 100.best", "4 10 1.best", "47 x.best", "470 1 1.best",
                             "47 1 1.best.55.tmp", "0 5 5.best", "48 0 5.best"})
        touch(records, name);
    std::vector<LevelResult> bests = loadDeviceBests(3, 2);
    // The vector is indexed by level number, so slot 0 exists but stays empty.
    ASSERT_EQ(bests.size(), size_t(levelCount(3)) + 1);
    EXPECT_EQ(bests[47], (LevelResult{30, 100}));
    EXPECT_EQ(bests[4], (LevelResult{10, 1}));
    EXPECT_EQ(bests[48], LevelResult{});
    EXPECT_EQ(bests[0], LevelResult{});

    // 30 turns with 101 ships beats both files of level 47, one on turns and one on ships, so both
    // go. The 470 file must survive: matching on the leading digits alone would delete it.
    ASSERT_TRUE(storeDeviceBest(score(3, 2, 47, 30, 101)));
    EXPECT_EQ(files(records), (std::set<std::string>{"47 30 101.best", "4 10 1.best", "47 x.best", "470 1 1.best",
                                                     "47 1 1.best.55.tmp", "0 5 5.best", "48 0 5.best"}));
    // A worse result stored anyway (a better one learnt elsewhere is always stored) prunes nothing better.
    ASSERT_TRUE(storeDeviceBest(score(3, 2, 47, 35, 500)));
    EXPECT_TRUE(files(records).count("47 30 101.best"));
    EXPECT_EQ(loadDeviceBests(3, 2)[47], (LevelResult{30, 101}));
}

TEST(ResultLines, AgainstThePreviousBest) {
    // The expected gain of 10.36 points holds for a reference of 19 turns, so universe 1 must keep
    // such a level or this search does not end.
    int32_t level = 1;
    while (referenceTurns({1, level}) != 19) ++level;
    struct Case {
        int64_t turns, ships, bestTurns, bestShips;
        std::string line;
    };
    const std::string first = "First score! 22 turns  /  +" + pointsText(levelPoints({1, level}, 22)) + " points";
    // Turns decide before ships: 22 turns with 10 ships still improves on 25 with 300, and the
    // line then names turns. A previous best of 0 turns gives the first-score line with the
    // level's full points.
    for (const Case& c : std::vector<Case>{
             {22, 140, 22, 150, "Your best: 22 turns / 150 ships"},
             {23, 999, 22, 150, "Your best: 22 turns / 150 ships"},
             {22, 150, 22, 150, "Your best: 22 turns / 150 ships"},
             {22, 151, 22, 150, "Personal best! 150 to 151 ships"},
             {22, 10, 25, 300, "Personal best! 25 to 22 turns  /  +10.36 points"},
             {22, 10, 0, 0, first},
         }) {
        EXPECT_EQ(resultLine(score(1, 1, level, c.turns, c.ships), {c.bestTurns, c.bestShips}), c.line)
            << c.turns << " " << c.ships << " against " << c.bestTurns << " " << c.bestShips;
    }
    // Equal points leave the gain out: a level's points stop growing once far beyond the reference.
    const LevelKey slow{1, level};
    // Climbs to the first pair of neighbouring turn counts worth the same points, so that going
    // from t + 1 to t is a better result with no gain to show.
    int64_t t = 400;
    while (levelPoints(slow, t) != levelPoints(slow, t + 1)) ++t;
    EXPECT_EQ(resultLine(score(1, 1, level, t, 0), {t + 1, 0}),
              "Personal best! " + std::to_string(t + 1) + " to " + std::to_string(t) + " turns");
}

TEST(ResultLines, RecordLineByStatus) {
    // The name and count matter for TAKEN and TIED, not for FIRST or IMPROVED. The named pilot is
    // one of the count, so 3 reads as Ann and 2 more.
    EXPECT_EQ(recordLine("FIRST", "x", 0), "First level record!");
    EXPECT_EQ(recordLine("IMPROVED", "x", 0), "You improved your level record!");
    EXPECT_EQ(recordLine("TAKEN", "Ann", 1), "Level record! Previously Ann");
    EXPECT_EQ(recordLine("TAKEN", "Ann", 3), "Level record! Previously Ann and 2 more");
    EXPECT_EQ(recordLine("TIED", "Ann", 1), "Level record tied with Ann!");
    EXPECT_EQ(recordLine("KEPT", "Ann", 1), "");
}

}  // namespace
}  // namespace vandrel
