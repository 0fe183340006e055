// Construction of a new match and the value semantics the rival AI relies on.
#include <gtest/gtest.h>

#include <vector>

#include "sim/snapshot.h"
#include "sim_test_support.h"

namespace vandrel {
namespace {

using test::planet;

// Builds one planet per entry, so the index in `owners` is also the planet's index. They sit 100
// units apart on one line, each with 10 ships, and the index in the name keeps them distinct.
std::vector<Planet> planetsOwnedBy(const std::vector<int32_t>& owners) {
    std::vector<Planet> out;
    for (size_t i = 0; i < owners.size(); ++i)
        out.push_back(planet("P" + std::to_string(i), int32_t(i) * 100, 0, owners[i], 10, 1));
    return out;
}

TEST(GameStateConstruction, NewMatchStartsAtTickZeroWithComputedRivals) {
    const std::vector<HazardField> fields = {test::field("f", 500, 500, 40, 0, 0, 10)};
    const GameState s(MatchMode::RealTime, Difficulty::Hard, planetsOwnedBy({1, 0, 2, 3}), fields);
    EXPECT_EQ(s.mode, MatchMode::RealTime);
    EXPECT_EQ(s.difficulty, Difficulty::Hard);
    EXPECT_FALSE(s.remote);
    EXPECT_EQ(s.rivalCount, 2);
    EXPECT_FALSE(s.localDefeated);
    EXPECT_EQ(s.tick, 0);
    EXPECT_EQ(s.resolveTicksLeft, 0);
    EXPECT_EQ(s.subTick, 0);
    EXPECT_EQ(s.planets, planetsOwnedBy({1, 0, 2, 3}));
    EXPECT_EQ(s.fields, fields);
    EXPECT_TRUE(s.routeCache.empty());
    EXPECT_TRUE(s.fieldHistory.empty());
    EXPECT_TRUE(s.arrivalCache.empty());
    EXPECT_TRUE(s.fleets.empty());
    EXPECT_EQ(s.winner, 0);
    EXPECT_FALSE(s.gameOver);
}

// The count follows the highest seat number, not how many rivals own something: owners 1, 0, 5
// give 5 - 1 = 4 although seats 2 to 4 hold no planet. With no rival seat at all the result is
// still 1.
TEST(GameStateConstruction, RivalCountIsAtLeastOne) {
    struct Case {
        std::vector<int32_t> owners;
        int32_t rivals;
    };
    for (const Case& c : {Case{{1, 0, 1}, 1}, Case{{0, 0, 0}, 1}, Case{{1, 2, 0}, 1},
                          Case{{1, 0, 5}, 4}, Case{{3, 1, 2, 2}, 2}}) {
        const GameState s(MatchMode::TurnBased, Difficulty::Medium, planetsOwnedBy(c.owners), {});
        EXPECT_EQ(s.rivalCount, c.rivals);
    }
}

TEST(GameStateValue, ACopyIsIndependentOfItsOriginal) {
    GameState original = test::makeState(
        MatchMode::RealTime,
        {planet("A", 0, 0, 1, 50), planet("B", 300, 0, 2, 50), planet("C", 0, 300, 0, 5)},
        {test::field("belt", 150, 0, 40, 0, 0, 30), test::field("pull", 0, 150, 60, 40, 0, 0)});
    ASSERT_TRUE(original.launch(1, 0, 1, 7));
    test::stepTicks(original, 20);  // through the belt: a history entry exists
    // These two calls fill the arrival and route caches, so the copy below has cached data that it
    // could wrongly share.
    original.predictedArrivalShips(size_t(0));
    original.route(0, 2);
    ASSERT_FALSE(original.fieldHistory.empty());

    const GameState copy = original;
    const std::string copyText = writeSnapshot(copy);
    EXPECT_EQ(copyText, writeSnapshot(original));
    EXPECT_EQ(copy.arrivalCache, original.arrivalCache);
    EXPECT_EQ(copy.routeCache.size(), original.routeCache.size());
    // The expected values are taken out by value before the original changes. A reference into the
    // caches would follow a shared change and hide it.
    const auto cacheSize = copy.routeCache.size();
    const auto history = copy.fieldHistory;
    const Vec2d bend = copy.routeCache.at({0, 2}).points.at(2);

    ASSERT_TRUE(original.launch(1, 0, 1, 20));
    ASSERT_TRUE(original.launch(2, 1, 0, 20));
    test::stepTicks(original, 40);
    original.route(2, 1);
    // Writes inside a cached route, not just to the map that holds it. A copy that shared the
    // points of its routes would fail here.
    original.routeCache.at({0, 2}).points.at(2) = Vec2d{-1, -1};
    original.planets[2].name = "Renamed";
    original.fields[0].loss = 90;

    // The caches are compared on their own after the text, so the test does not depend on which of
    // them a snapshot contains.
    EXPECT_EQ(writeSnapshot(copy), copyText);
    EXPECT_EQ(copy.fieldHistory, history);
    EXPECT_EQ(copy.routeCache.size(), cacheSize);
    EXPECT_EQ(copy.routeCache.at({0, 2}).points.at(2), bend);
    EXPECT_EQ(copy.tick, 20);
    EXPECT_EQ(copy.fleets.size(), 1u);
}

TEST(GameStateValue, TimeInTicksIncludesTheSubTick) {
    GameState s;
    s.tick = 3;
    s.subTick = 25;
    // A tick has 100 sub-ticks: 3 + 25 / 100 = 3.25.
    EXPECT_DOUBLE_EQ(s.timeInTicks(), 3.25);
}

}  // namespace
}  // namespace vandrel
