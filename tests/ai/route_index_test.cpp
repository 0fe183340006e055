// The rivals look routes up through the state's route index: it must hand out the state's own
// routes after copies, assignments and moves of the state.
#include <gtest/gtest.h>

#include <utility>

#include "sim_test_support.h"

namespace vandrel {
namespace {

using test::planet;

GameState bentMap(int32_t fieldX) {
    return test::makeState(MatchMode::RealTime,
                           {planet("A", 0, 0, 1, 10), planet("B", 700, 0, 2, 10), planet("C", 0, 700, 0, 5)},
                           {test::field("eye", fieldX, 0, 80, 60, 0, 20)});
}

TEST(RouteIndexTest, EveryStateAnswersWithItsOwnRoutes) {
    GameState original = bentMap(350);
    const Route expected = original.route(0, 1);
    ASSERT_FALSE(expected.crossings.empty());

    GameState copy = original;
    EXPECT_NE(&copy.route(0, 1), &original.route(0, 1));
    EXPECT_EQ(&copy.route(0, 1), &copy.routeCache.at({0, 1}));

    GameState assigned = bentMap(100);
    const Route other = assigned.route(0, 1);
    assigned = original;  // its earlier routes are gone
    EXPECT_EQ(&assigned.route(0, 1), &assigned.routeCache.at({0, 1}));
    EXPECT_EQ(assigned.route(0, 1).points, expected.points);
    EXPECT_NE(other.points, expected.points);

    GameState moved = std::move(copy);
    EXPECT_EQ(&moved.route(0, 1), &moved.routeCache.at({0, 1}));
    GameState target = bentMap(100);
    target.route(0, 1);
    target = std::move(moved);
    EXPECT_EQ(&target.route(0, 1), &target.routeCache.at({0, 1}));
    EXPECT_EQ(target.route(0, 1).points, expected.points);

    // Assigned a state that has no routes yet, it computes them again.
    GameState fresh = bentMap(350);
    target = fresh;
    EXPECT_EQ(target.route(0, 1).points, expected.points);
    EXPECT_EQ(target.routeCache.size(), 1u);

    // A state whose planet list grew still finds the right pair.
    GameState grown = original;
    grown.route(2, 1);
    grown.planets.push_back(planet("D", 700, 700, 0, 5));
    EXPECT_EQ(&grown.route(2, 1), &grown.routeCache.at({2, 1}));
    EXPECT_EQ(&grown.route(0, 1), &grown.routeCache.at({0, 1}));
}

// The crossings the index keeps for ticks and predictions are those of the state's own route,
// pair by pair, however the state came to be.
TEST(RouteIndexTest, CrossingsAreThoseOfTheRoute) {
    const auto same = [](GameState& s) {
        for (uint64_t a = 0; a < s.planets.size(); ++a) {
            for (uint64_t b = 0; b < s.planets.size(); ++b) {
                const RouteCrossings indexed = s.routeCrossings(a, b);
                const Route& r = s.route(a, b);
                if (indexed.lost != r.lost || size_t(indexed.end() - indexed.begin()) != r.crossings.size()) return false;
                for (size_t k = 0; k < r.crossings.size(); ++k)
                    if (indexed.begin()[k].tickOffset != r.crossings[k].tickOffset ||
                        indexed.begin()[k].fieldIndex != r.crossings[k].fieldIndex)
                        return false;
            }
        }
        return true;
    };
    GameState original = test::makeState(
        MatchMode::RealTime,
        {planet("A", 0, 0, 1, 10), planet("B", 700, 0, 2, 10), planet("C", 0, 700, 0, 5), planet("D", 350, 20, 0, 5)},
        {test::field("eye", 350, 0, 80, 60, 0, 20), test::field("rocks", 100, 300, 120, 0, 0, 30),
         test::field("core", 300, 420, 90, 40, 15, 0)});
    original.route(1, 0);
    EXPECT_TRUE(same(original));
    int lost = 0, crossing = 0;
    for (const auto& [pair, r] : original.routeCache) {
        lost += r.lost;
        crossing += !r.crossings.empty();
    }
    EXPECT_GT(lost, 0);
    EXPECT_GT(crossing, 2);
    GameState copy = original;
    EXPECT_TRUE(same(copy));
    GameState assigned = bentMap(100);
    assigned.route(0, 1);
    assigned = original;
    EXPECT_TRUE(same(assigned));
    GameState moved = std::move(copy);
    EXPECT_TRUE(same(moved));
    GameState grown = original;
    grown.planets.push_back(planet("E", 700, 700, 0, 5));
    EXPECT_TRUE(same(grown));
}

}  // namespace
}  // namespace vandrel
