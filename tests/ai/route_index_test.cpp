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

}  // namespace
}  // namespace vandrel
