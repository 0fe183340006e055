/*
 * Pins the campaign catalogue to fixed numbers: universe codes, seeded map shapes, planet lists,
 * reference turns, points and the text shown for a level. A level key goes through its seed to
 * settings, and separately to planets and a complete game state, so the tests compare these stages
 * with one another as well as with literals. The calls share no state and can run in any order. A
 * change in how a map is drawn from its seed shows up here as different planet, density, rival or
 * Crown counts.
 */
#include "campaign/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace vandrel {
namespace {

// Counts by a production of exactly 7 and not by name, so a count of 1 also shows that no other
// planet on the map happens to produce 7.
int32_t crownPlanets(const std::vector<Planet>& planets) {
    return int32_t(std::count_if(planets.begin(), planets.end(), [](const Planet& p) { return p.production == 7; }));
}

TEST(Catalogue, LevelCountsAndUniverseCodes) {
    EXPECT_EQ(levelCount(1), 10);
    EXPECT_EQ(levelCount(2), 10);
    EXPECT_EQ(levelCount(3), 100);
    EXPECT_EQ(levelCount(4), 20);
    EXPECT_EQ(universeCode(3), 1003);
    EXPECT_EQ(universeCode(4), 4);
    EXPECT_EQ(universeFromCode(1003), 3);
    // The plain number 3 is not a code, because universe 3 goes by 1003. A code that matches no
    // universe gives 0.
    EXPECT_EQ(universeFromCode(3), 0);
    // The universe sits in the low 32 bits and the level in the high 32, so {3, 12} packs to
    // 51539607555. Swapping the halves would still give unique keys but would not match this
    // value.
    EXPECT_EQ(packLevelKey({3, 12}), 3u + (12ull << 32));
}

// Shapes drawn from each level's own engine, worked out apart from this code.
TEST(Catalogue, DrawnShapesOfUniversesThreeAndFour) {
    struct Case {
        LevelKey key;
        int32_t planets, density, rivals, crowns;
    };
    // The rows for levels 1 and 2 of universe 4 are equal because both legs share one seed and so
    // draw the same shape.
    for (const Case& c : {Case{{3, 1}, 7, 32, 1, 0}, Case{{3, 10}, 48, 82, 1, 1}, Case{{3, 31}, 59, 10, 5, 0},
                          Case{{4, 1}, 13, 36, 1, 1}, Case{{4, 2}, 13, 36, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.key.universe) + "-" + std::to_string(c.key.level));
        const MapSettings s = levelSettings(c.key, levelSeed(c.key));
        EXPECT_EQ(s.seed, levelSeed(c.key));
        EXPECT_EQ(s.planetCount, c.planets);
        EXPECT_EQ(s.density, c.density);
        EXPECT_EQ(s.rivalCount, c.rivals);
        EXPECT_EQ(s.crownCount, c.crowns);
    }
    // The seed is written out here, so this check does not depend on levelSeed.
    const MapSettings first = levelSettings({1, 1}, 0xc1cf43a3);
    EXPECT_EQ(first.planetCount, 7);
    EXPECT_EQ(first.crownCount, 0);
    const MapSettings crown = levelSettings({2, 5}, levelSeed({2, 5}));
    EXPECT_EQ(crown.planetCount, 9);
    EXPECT_EQ(crown.crownCount, 1);
}

TEST(Catalogue, UniverseThreeStaysInRangeAndCrownsEveryTenthLevel) {
    for (int32_t level = 1; level <= 100; ++level) {
        const MapSettings s = levelSettings({3, level}, levelSeed({3, level}));
        EXPECT_GE(s.planetCount, 3);
        EXPECT_LE(s.planetCount, 60);
        EXPECT_GE(s.rivalCount, 1);
        // At least two planets are left over after the rivals are counted: 3 planets allow 1
        // rival, 5 allow 3, and from 7 planets on the fixed limit of 5 applies.
        EXPECT_LE(s.rivalCount, std::min(5, s.planetCount - 2));
        EXPECT_EQ(s.crownCount, level % 10 == 0 ? 1 : 0);
    }
    EXPECT_EQ(crownPlanets(levelPlanets({3, 10})), 1);
    EXPECT_EQ(crownPlanets(levelPlanets({3, 11})), 0);
    // A seed that draws the smallest map leaves room for one rival only.
    int found = 0;
    // Walks the seeds until three of them draw a 3-planet map, which keeps the loop short. The
    // check on found after the loop stops the test from passing when no seed gave such a map.
    for (uint32_t seed = 0; seed < 2000 && found < 3; ++seed) {
        const MapSettings s = levelSettings({3, 1}, seed);
        if (s.planetCount != 3) continue;
        ++found;
        EXPECT_EQ(s.rivalCount, 1) << seed;
    }
    EXPECT_GT(found, 0);
}

TEST(Catalogue, CrownWorldsNameTheirCentreCrown) {
    const std::vector<Planet> planets = levelPlanets({2, 1});
    // Must stop the test on failure, since planets[1] is read next.
    ASSERT_EQ(planets.size(), 9u);
    EXPECT_EQ(planets[1].name, "Crown");
    EXPECT_EQ(planets[1].production, 7);
    EXPECT_EQ(crownPlanets(planets), 1);
    EXPECT_EQ(std::count_if(planets.begin(), planets.end(), [](const Planet& p) { return p.name == "Crown"; }), 1);
}

// Odd and even levels of universe 4 form pairs: 1 and 2 share a seed, 3 and 4 share the next one.
// Within a pair only the owners of the first and last planet change places, and everything else
// about the planets must match.
TEST(Catalogue, AwayLegSwapsTheStartingWorlds) {
    EXPECT_EQ(levelSeed({4, 1}), levelSeed({4, 2}));
    EXPECT_EQ(levelSeed({4, 3}), levelSeed({4, 4}));
    EXPECT_NE(levelSeed({4, 2}), levelSeed({4, 3}));
    const std::vector<Planet> home = levelPlanets({4, 1});
    const std::vector<Planet> away = levelPlanets({4, 2});
    // The loop below indexes both lists with one counter, so unequal sizes have to end the test
    // here.
    ASSERT_EQ(home.size(), away.size());
    EXPECT_EQ(home.front().name, "Sol");
    EXPECT_EQ(home.front().owner, 1);
    EXPECT_EQ(home.back().owner, 2);
    EXPECT_EQ(away.front().name, "Sol");
    EXPECT_EQ(away.front().owner, 2);
    EXPECT_EQ(away.back().owner, 1);
    for (size_t i = 0; i < home.size(); ++i) {
        EXPECT_EQ(away[i].name, home[i].name);
        EXPECT_EQ(away[i].x, home[i].x);
        EXPECT_EQ(away[i].y, home[i].y);
        EXPECT_EQ(away[i].ships, home[i].ships);
        EXPECT_EQ(away[i].production, home[i].production);
        // The first and last planets are left out because their owners are the ones swapped, as
        // checked above. Planets in between keep their owner on both legs.
        if (i != 0 && i + 1 != home.size()) {
            EXPECT_EQ(away[i].owner, home[i].owner);
        }
    }
    const GameState state = levelState({4, 2}, Difficulty::Hard);
    EXPECT_EQ(state.mode, MatchMode::TurnBased);
    EXPECT_EQ(state.difficulty, Difficulty::Hard);
    EXPECT_EQ(state.rivalCount, 1);
    EXPECT_TRUE(state.fields.empty());
    // The state must carry the same planets that levelPlanets gives for the same key, swapped
    // owners included.
    EXPECT_EQ(state.planets, away);
}

TEST(Catalogue, KeysOutsideTheCatalogueAreRefused) {
    // Turns a refusal into its text so that each bad key can be compared in one line. A call that
    // returns normally gives "no error", and an exception of another type is not caught here and
    // fails the test.
    const auto message = [](auto call) {
        try {
            call();
        } catch (const std::out_of_range& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([] { levelCount(5); }), "Unknown campaign universe");
    EXPECT_EQ(message([] { levelSettings({0, 1}, 1); }), "Unknown campaign universe");
    // Levels count from 1, so 0 lies just below the range. Level 11 of universe 1 and level 21 of
    // universe 4 lie just above their ranges.
    EXPECT_EQ(message([] { levelPlanets({1, 0}); }), "Unknown campaign level");
    EXPECT_EQ(message([] { levelPlanets({1, 11}); }), "Unknown campaign level");
    EXPECT_EQ(message([] { referenceTurns({4, 21}); }), "Unknown campaign level");
    EXPECT_EQ(message([] { levelPlanets({5, 1}); }), "Unknown campaign universe");
}

TEST(Catalogue, ReferenceTimesAndPoints) {
    EXPECT_EQ(referenceTurns({1, 1}), 19);
    EXPECT_EQ(referenceTurns({2, 2}), 28);
    EXPECT_EQ(referenceTurns({3, 31}), 102);
    EXPECT_EQ(referenceTurns({3, 100}), 45);
    EXPECT_EQ(referenceTurns({4, 15}), 11);
    struct Case {
        int64_t turns, points;
    };
    // Points are hundredths: 10000 times the reference of 19 over the turns taken, rounded to
    // nearest. 18 turns give 190000 / 18 = 10555.6, so 10556, and 7 turns give 27142.9, so 27143.
    // Zero or negative turns earn 0 and never reach the division.
    for (const Case& c : {Case{18, 10556}, Case{19, 10000}, Case{20, 9500}, Case{38, 5000}, Case{1, 190000},
                          Case{0, 0}, Case{-4, 0}, Case{7, 27143}}) {
        EXPECT_EQ(levelPoints({1, 1}, c.turns), c.points) << c.turns;
    }
    // The last two digits are the decimals. They are dropped together when both are zero, and
    // otherwise both stay, as in 105.50 and 0.07.
    EXPECT_EQ(pointsText(10556), "105.56");
    EXPECT_EQ(pointsText(10500), "105");
    EXPECT_EQ(pointsText(10505), "105.05");
    EXPECT_EQ(pointsText(10550), "105.50");
    EXPECT_EQ(pointsText(0), "0");
    EXPECT_EQ(pointsText(7), "0.07");
}

TEST(Catalogue, ReplayTargetAndGain) {
    struct Case {
        int64_t best, server, target, gain;
    };
    // Universe 1 level 1, reference 19 turns.
    for (const Case& c : {Case{20, 0, 19, 10000 - 9500}, Case{19, 0, 18, 10556 - 10000}, Case{25, 22, 22, 8636 - 7600},
                          Case{25, 30, 19, 10000 - 7600}, Case{20, 20, 19, 500}, Case{1, 0, 0, 0},
                          Case{0, 0, 0, 0}, Case{2, 0, 1, 190000 - 95000}}) {
        SCOPED_TRACE(std::to_string(c.best) + "/" + std::to_string(c.server));
        EXPECT_EQ(replayTarget({1, 1}, c.best, c.server), c.target);
        EXPECT_EQ(gain({1, 1}, c.best, c.server), c.gain);
    }
}

TEST(Catalogue, SubtitlesAndSummaryLines) {
    EXPECT_STREQ(universeSubtitle(1), "Seven worlds. Ten ranked battles.");
    EXPECT_STREQ(universeSubtitle(4), "Home and Away");
    EXPECT_EQ(universeSummary(1, 3), "Turn based  /  One rival");
    EXPECT_EQ(universeSummary(2, 1), "Race for the Crown. It produces 7 ships per turn.");
    // Counts of exactly one take the singular and 0 takes the plural. The numbers are those that
    // the shape test expects for the same levels.
    EXPECT_EQ(universeSummary(3, 1), "7 planets  /  1 rival  /  0 Crowns");
    EXPECT_EQ(universeSummary(3, 10), "48 planets  /  1 rival  /  1 Crown");
    EXPECT_EQ(universeSummary(3, 31), "59 planets  /  5 rivals  /  0 Crowns");
    EXPECT_EQ(universeSummary(4, 1), "Map 1 of 10  /  Home leg");
    // Two levels make one map, so level 20 is the second leg of map 10.
    EXPECT_EQ(universeSummary(4, 20), "Map 10 of 10  /  Away leg - swap starting worlds");
}

}  // namespace
}  // namespace vandrel
