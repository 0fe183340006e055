// Routes and hazards: travel times, bending, cores, crossings and field losses in flight.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sim_test_support.h"

namespace vandrel {
namespace {

using test::field;
using test::planet;

using RoutesTest = test::NoRivalsTest;

double distance(Vec2d a, Vec2d b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Checks the rules a built route keeps: one running distance per point, starting at 0,
// neighbouring points at least 0.000001 apart, and travel ticks taken from the total length. A
// failed ASSERT leaves only this helper, so the calling test goes on.
void expectConsistentDistances(const Route& route) {
    ASSERT_EQ(route.points.size(), route.distances.size());
    ASSERT_FALSE(route.points.empty());
    EXPECT_EQ(route.distances[0], 0.0);
    for (size_t i = 1; i < route.points.size(); ++i) {
        EXPECT_NEAR(route.distances[i] - route.distances[i - 1],
                    distance(route.points[i], route.points[i - 1]), 1e-9);
        EXPECT_GE(distance(route.points[i], route.points[i - 1]), 0.000001);
    }
    EXPECT_EQ(route.travelTicks, routeTicksForLength(route.distances.back()));
}

TEST_F(RoutesTest, StraightTravelWithoutFields) {
    // Fleets cover 7 units per tick and a part of a tick counts as a whole one: 70 units take 10
    // ticks, 71 take 11, and the 5 units to D take 1.
    GameState s = test::makeState(MatchMode::RealTime,
                                  {planet("A", 0, 0, 1, 10), planet("B", 70, 0, 2, 10),
                                   planet("C", 0, 71, 0, 10), planet("D", 3, -4, 0, 10),
                                   planet("E", 0, 0, 0, 10)});
    EXPECT_EQ(s.travelTicks(0, 1), 10);
    EXPECT_EQ(s.travelTicks(1, 0), 10);
    EXPECT_EQ(s.travelTicks(0, 2), 11);
    EXPECT_EQ(s.travelTicks(0, 3), 1);
    EXPECT_EQ(s.travelTicks(1, 2), 15);  // hypot(70, 71) = 99.7
    EXPECT_EQ(s.travelTicks(0, 4), 0);   // same position
    EXPECT_EQ(s.travelTicks(0, 0), 0);
    EXPECT_EQ(straightTravelTicks(s.planets[0], s.planets[2]), 11);
}

TEST_F(RoutesTest, TickFormulaRoundsTheLengthToA65536thFirst) {
    struct Case {
        double length;
        int32_t ticks;
    };
    // The length is rounded to steps of 1/65536 before being divided by 7 and rounded up, with at
    // least one tick. A length of 7 is 458752 steps, exactly one tick; half a step more rounds to
    // 458753 and needs a second tick. Unlike straight travel between equal positions, length 0
    // gives 1 here.
    const std::vector<Case> cases = {
        {0.0, 1},
        {0.5, 1},
        {7.0, 1},
        {7.0 + 0.49 / 65536, 1},
        {7.0 + 0.5 / 65536, 2},  // halves round away from zero
        {7.00002, 2},
        {70.0, 10},
        {70.0 + 1e-9, 10},  // floating-point noise does not add a tick
        {70.0 + 1.0 / 65536, 11},
        {71.0, 11},
        {1000.0, 143},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(routeTicksForLength(c.length), c.ticks);
    }
}

TEST_F(RoutesTest, StraightRoutesWithFieldsUseTheTickFormula) {
    // The field touches no route, but its presence makes travelTicks go through the built routes
    // instead of the straight formula.
    const std::vector<HazardField> farAway = {field("far", 3000, 3000, 100, 50, 10, 50)};
    GameState s = test::makeState(MatchMode::RealTime,
                                  {planet("A", 0, 0, 1, 10), planet("B", 70, 0, 2, 10),
                                   planet("C", 0, 71, 0, 10)},
                                  farAway);
    const Route& r = s.route(0, 1);
    EXPECT_EQ(r.points, (std::vector<Vec2d>{{0, 0}, {70, 0}}));
    EXPECT_EQ(r.distances, (std::vector<double>{0, 70}));
    EXPECT_TRUE(r.crossings.empty());
    EXPECT_FALSE(r.lost);
    EXPECT_EQ(r.travelTicks, 10);
    EXPECT_EQ(s.travelTicks(0, 1), 10);
    EXPECT_EQ(s.travelTicks(0, 2), 11);
    EXPECT_EQ(s.travelTicks(0, 0), 0);  // to itself: the straight formula

    const Route half = buildRoute({0, 0}, {0.5, 0}, farAway);
    EXPECT_EQ(half.travelTicks, 1);
    EXPECT_EQ(half.points.size(), 2u);
}

TEST_F(RoutesTest, RoutesAreCachedPerOrderedPair) {
    GameState s = test::makeState(MatchMode::RealTime,
                                  {planet("A", 0, 0, 1, 10), planet("B", 300, 0, 2, 10),
                                   planet("C", 0, 300, 0, 10)},
                                  {field("pull", 150, 30, 60, 80, 0, 0)});
    // The pointer is used again after the route back has been added, so the cache must not move
    // its entries when it grows.
    const Route* first = &s.route(0, 1);
    EXPECT_EQ(&s.route(0, 1), first);
    // The way back is a route of its own, starting at planet 1, and not the first one read in
    // reverse.
    const Route& back = s.route(1, 0);
    EXPECT_EQ(s.routeCache.size(), 2u);
    EXPECT_EQ(back.points.front(), (Vec2d{300, 0}));
    EXPECT_EQ(back.points.back(), (Vec2d{0, 0}));
    EXPECT_EQ(first->points.front(), (Vec2d{0, 0}));
    EXPECT_EQ(s.travelTicks(0, 1), first->travelTicks);
}

TEST_F(RoutesTest, OnlyTheFirstPullingFieldEnteredBendsTheRoute) {
    // The farther field has the lower index: entry order decides, not the index.
    const std::vector<HazardField> fields = {field("far", 300, 20, 40, 50, 0, 0),
                                             field("near", 100, 20, 40, 50, 0, 0)};
    // Only the near field adds points. If the far one bent the route as well, its entry, bends and
    // exit would make the list longer than 11.
    const Route r = buildRoute({0, 0}, {400, 0}, fields);
    ASSERT_EQ(r.points.size(), 11u);  // start, entry, 7 bends, exit, target
    // The line y = 0 passes 20 units from the centre of a circle of radius 40, so half the chord
    // is about 34.64 and the route enters at x = 65.36 and leaves at 134.64.
    const double halfChord = std::sqrt(40.0 * 40.0 - 20.0 * 20.0);
    EXPECT_NEAR(r.points[1].x, 100 - halfChord, 1e-9);
    EXPECT_NEAR(r.points[1].y, 0, 1e-9);
    for (size_t i = 2; i <= 8; ++i) {
        EXPECT_GT(r.points[i].y, 0) << i;
        EXPECT_GT(r.points[i].x, r.points[i - 1].x) << i;
    }
    // Halfway through the chord the weight is pull/100: halfway to the centre.
    EXPECT_NEAR(r.points[5].x, 100, 1e-9);
    // The centre is 20 units off the line and the pull is 50, so the middle bend moves half of
    // that distance, to y = 10.
    EXPECT_NEAR(r.points[5].y, 10, 1e-9);
    EXPECT_NEAR(r.points[9].x, 100 + halfChord, 1e-9);
    EXPECT_NEAR(r.points[9].y, 0, 1e-9);
    EXPECT_EQ(r.points[10], (Vec2d{400, 0}));
    EXPECT_FALSE(r.lost);
    EXPECT_TRUE(r.crossings.empty());
    expectConsistentDistances(r);
}

TEST_F(RoutesTest, StartInsideAPullingFieldAddsNoEntryPoint) {
    // The start is about 53.9 units from the centre, inside the radius of 60. An entry point there
    // would coincide with the start and break the minimum spacing of points.
    const Route r = buildRoute({0, 0}, {200, 0}, {field("pull", 50, 20, 60, 50, 0, 0)});
    ASSERT_EQ(r.points.size(), 10u);  // start, 7 bends, exit, target
    EXPECT_GT(r.points[1].y, 0);
    expectConsistentDistances(r);
}

TEST_F(RoutesTest, VortexCoreWithPullSpiralsToTheCoreEdgeAndIsLost) {
    const std::vector<HazardField> fields = {field("eye", 200, 0, 100, 50, 20, 0)};
    const Vec2d centre{200, 0};
    // The straight line runs through the centre, so the pulled route enters the field at x = 100
    // and ends on the core's edge. The target at x = 400 is not among its points.
    const Route r = buildRoute({0, 0}, {400, 0}, fields);
    EXPECT_TRUE(r.lost);
    // Start, entry, 8 spiral points outside the core, then the point on the core's edge.
    ASSERT_EQ(r.points.size(), 11u);
    EXPECT_EQ(r.points[1], (Vec2d{100, 0}));
    for (size_t i = 1; i + 1 < r.points.size(); ++i) EXPECT_GT(distance(r.points[i], centre), 20) << i;
    EXPECT_NEAR(distance(r.points.back(), centre), 20, 1e-9);
    expectConsistentDistances(r);
}

TEST_F(RoutesTest, FleetOnALostRouteVanishesAtItsArrivalTickWithoutAnImpact) {
    GameState s = test::makeState(MatchMode::RealTime,
                                  {planet("A", 0, 0, 1, 30), planet("B", 400, 0, 2, 5),
                                   planet("C", 0, 400, 2, 5)},
                                  {field("eye", 200, 0, 100, 50, 20, 0)});
    ASSERT_TRUE(s.route(0, 1).lost);
    ASSERT_TRUE(s.launch(1, 0, 1, 20));
    // For a lost route the arrival tick is the moment the fleet reaches the core, not the time it
    // would need to planet 1.
    const int64_t arrival = s.fleets[0].arrivalTick;
    EXPECT_EQ(arrival, s.route(0, 1).travelTicks);
    EXPECT_EQ(s.predictedArrivalShips(size_t(0)), 0);
    EXPECT_EQ(s.estimatedArrivalShips(s.fleets[0]), 0);
    // The fleet keeps its 20 ships until the tick before, because the core takes it whole at the
    // arrival tick and not bit by bit.
    EXPECT_TRUE(test::stepTicks(s, int(arrival) - 1).empty());
    ASSERT_EQ(s.fleets.size(), 1u);
    EXPECT_EQ(s.fleets[0].ships, 20);
    EXPECT_TRUE(test::stepTicks(s, 1).empty());
    EXPECT_TRUE(s.fleets.empty());
    EXPECT_EQ(s.planets[1].owner, 2);
    EXPECT_EQ(s.planets[1].ships, 5);
}

TEST_F(RoutesTest, CoreWithoutPullCutsTheStraightRouteAtItsEdge) {
    // A field without pull adds no entry or bend points. The line is cut where the core of radius
    // 10 begins, at x = 90, and 90 / 7 = 12.9 rounds up to 13 ticks.
    const Route r = buildRoute({0, 0}, {200, 0}, {field("core", 100, 0, 30, 0, 10, 0)});
    EXPECT_TRUE(r.lost);
    ASSERT_EQ(r.points.size(), 2u);
    EXPECT_NEAR(r.points[1].x, 90, 1e-9);
    EXPECT_NEAR(r.points[1].y, 0, 1e-9);
    EXPECT_EQ(r.travelTicks, 13);
}

TEST_F(RoutesTest, CrossingsAreSortedByEntryDistanceAndEndAtACore) {
    struct Case {
        const char* label;
        std::vector<HazardField> fields;
        std::vector<FieldCrossing> crossings;
    };
    // A crossing holds the entry tick and the field's index. The early field begins at x = 70,
    // tick 10, and the late one at x = 270, where 38.6 rounds up to 39. In the core case the route
    // ends at x = 190, so the loss field starting at 270 is never entered and only the one
    // starting at 80, tick 12, remains.
    const std::vector<Case> cases = {
        {"entry order, not index order",
         {field("late", 300, 0, 30, 0, 0, 10), field("early", 100, 0, 30, 0, 0, 10)},
         {{10, 1}, {39, 0}}},
        {"equal entries keep the field order",
         {field("a", 100, 0, 30, 0, 0, 10), field("b", 100, 0, 30, 0, 0, 20)},
         {{10, 0}, {10, 1}}},
        {"fields without loss are not crossings",
         {field("pull", 100, 0, 30, 20, 0, 0), field("loss", 300, 0, 30, 0, 0, 10)},
         {{39, 1}}},
        {"nothing beyond a core",
         {field("loss after", 300, 0, 30, 0, 0, 50), field("core", 200, 0, 50, 0, 10, 0),
          field("loss before", 100, 0, 20, 0, 0, 50)},
         {{12, 2}}},
        {"entered at the target", {field("end", 400, 0, 30, 0, 0, 10)}, {{53, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Route r = buildRoute({0, 0}, {400, 0}, c.fields);
        EXPECT_EQ(r.crossings, c.crossings);
    }
}

// Seat 1 at the left, seat 2 at the right, a loss field of 10 % in between.
GameState beltBetween(int32_t loss) {
    // The belt begins at x = 120, so a fleet from A to B is charged 18 ticks after launch and
    // lands after 43.
    return test::makeState(MatchMode::RealTime,
                           {planet("A", 0, 0, 1, 1000), planet("B", 300, 0, 2, 10),
                            planet("C", 0, 500, 2, 10)},
                           {field("belt", 150, 0, 30, 0, 0, loss)});
}

TEST_F(RoutesTest, SmallLossesAccumulateInTheSeatsRemainder) {
    // Losses are counted in hundredths of a ship: ships times the field's loss are added to the
    // remainder of that field and seat, each full 100 costs a ship, and the rest is kept. Here 7 x
    // 10 = 70 costs nothing yet but is remembered for the seat's next fleet.
    GameState s = beltBetween(10);
    ASSERT_EQ(s.route(0, 1).crossings, (std::vector<FieldCrossing>{{18, 0}}));
    ASSERT_EQ(s.route(0, 1).travelTicks, 43);
    ASSERT_TRUE(s.launch(1, 0, 1, 7));
    test::stepTicks(s, 17);
    EXPECT_EQ(s.fleets[0].ships, 7);
    EXPECT_TRUE(s.fieldHistory.empty());
    test::stepTicks(s, 1);
    EXPECT_EQ(s.fleets[0].ships, 7);
    EXPECT_EQ(s.fieldHistory.at({0, 1}), 70);

    ASSERT_TRUE(s.launch(1, 0, 1, 7));
    // The second fleet has not reached the belt yet, but the prediction already counts the 70 left
    // behind by the first.
    EXPECT_EQ(s.predictedArrivalShips(size_t(1)), 6);
    test::stepTicks(s, 18);
    EXPECT_EQ(s.fleets.back().ships, 6);  // 7 x 10 + 70 = 140
    EXPECT_EQ(s.fieldHistory.at({0, 1}), 40);

    // The fleets were launched at ticks 0 and 18 and so land at ticks 43 and 61. These steps run
    // from tick 36 to 66 and cover both.
    const auto impacts = test::stepTicks(s, 30);
    ASSERT_EQ(impacts.size(), 2u);
    EXPECT_EQ(impacts[0].fleet.ships, 7);
    EXPECT_EQ(impacts[1].fleet.ships, 6);
}

TEST_F(RoutesTest, PredictionChargesEarlierFleetsFirstTheEstimateDoesNot) {
    GameState s = beltBetween(10);
    ASSERT_TRUE(s.launch(1, 0, 1, 7));
    ASSERT_TRUE(s.launch(1, 0, 1, 7));
    EXPECT_EQ(s.predictedArrivalShips(size_t(0)), 7);
    // Both fleets cross in the same tick and the one earlier in the list is charged first. It
    // leaves 70, so the second reaches 140 and loses a ship.
    EXPECT_EQ(s.predictedArrivalShips(size_t(1)), 6);
    EXPECT_EQ(s.predictedArrivalShips(s.fleets[1]), 6);
    // The estimate looks only at the stored remainder, which is still empty, and ignores the other
    // fleet: 70 hundredths cost nothing.
    EXPECT_EQ(s.estimatedArrivalShips(s.fleets[1]), 7);
    EXPECT_TRUE(s.fieldHistory.empty());  // predictions charge a private copy
}

TEST_F(RoutesTest, EstimateUsesTheCurrentRemainderForCrossingsAhead) {
    GameState s = beltBetween(10);
    s.fieldHistory[{0, 1}] = 70;
    s.fieldHistory[{0, 2}] = 99;  // another seat's remainder does not count
    ASSERT_TRUE(s.launch(1, 0, 1, 7));
    // The stored 70 plus 7 x 10 makes 140, so one ship is lost. Using seat 2's 99 instead would
    // leave a different remainder for later fleets.
    EXPECT_EQ(s.estimatedArrivalShips(s.fleets[0]), 6);
    test::stepTicks(s, 18);
    ASSERT_EQ(s.fleets[0].ships, 6);
    // The remainder is now 40. Charging the same crossing again would give 6 x 10 + 40 = 100 and
    // wrongly take another ship.
    EXPECT_EQ(s.estimatedArrivalShips(s.fleets[0]), 6);  // the crossing is behind it

    GameState noFields = test::makeState(MatchMode::RealTime,
                                         {planet("A", 0, 0, 1, 10), planet("B", 300, 0, 2, 10),
                                          planet("C", 0, 300, 0, 10)});
    ASSERT_TRUE(noFields.launch(1, 0, 1, 9));
    EXPECT_EQ(noFields.estimatedArrivalShips(noFields.fleets[0]), 9);
    EXPECT_EQ(noFields.predictedArrivalShips(size_t(0)), 9);
}

TEST_F(RoutesTest, FleetReducedToNothingIsRemovedInThatTick) {
    GameState s = beltBetween(100);
    ASSERT_TRUE(s.launch(1, 0, 1, 5));
    // At a loss of 100, the 5 ships give 500 hundredths, which takes all of them and leaves a
    // remainder of 0.
    EXPECT_EQ(s.predictedArrivalShips(size_t(0)), 0);
    test::stepTicks(s, 17);
    ASSERT_EQ(s.fleets.size(), 1u);
    EXPECT_TRUE(test::stepTicks(s, 1).empty());
    EXPECT_TRUE(s.fleets.empty());
    EXPECT_EQ(s.fieldHistory.at({0, 1}), 0);
    // The steps run past tick 43, when the fleet would have landed, to show that nothing of it
    // arrives later.
    EXPECT_TRUE(test::stepTicks(s, 40).empty());
    EXPECT_EQ(s.planets[1].ships, 10);
}

// Both fields contain the source planet, so both crossings fall on the first tick.
GameState insideTwoFields(int32_t firstLoss, int32_t secondLoss) {
    // The entry distance is 0 for both fields, but a crossing takes place at least one tick after
    // launch, so both get tick 1 and keep the order of the fields.
    return test::makeState(MatchMode::RealTime,
                           {planet("A", 0, 0, 1, 100), planet("B", 300, 0, 2, 10),
                            planet("C", 0, 500, 2, 10)},
                           {field("one", 0, 0, 50, 0, 0, firstLoss), field("two", 0, 0, 60, 0, 0, secondLoss)});
}

TEST_F(RoutesTest, CrossingsOfOneTickApplyInRouteOrder) {
    GameState s = insideTwoFields(50, 50);
    ASSERT_EQ(s.route(0, 1).crossings, (std::vector<FieldCrossing>{{1, 0}, {1, 1}}));
    ASSERT_TRUE(s.launch(1, 0, 1, 3));
    // The second field charges only the 2 ships that survived the first. Charging the original 3
    // in both fields would leave a remainder of 50 in the second instead of 0.
    EXPECT_EQ(s.predictedArrivalShips(size_t(0)), 1);
    test::stepTicks(s, 1);
    EXPECT_EQ(s.fleets[0].ships, 1);  // 3 x 50 = 150: one lost; then 2 x 50 = 100: one lost
    EXPECT_EQ(s.fieldHistory.at({0, 1}), 50);
    EXPECT_EQ(s.fieldHistory.at({1, 1}), 0);
}

TEST_F(RoutesTest, FleetDestroyedByACrossingSkipsTheRestOfThatTick) {
    GameState s = insideTwoFields(100, 50);
    ASSERT_TRUE(s.launch(1, 0, 1, 3));
    test::stepTicks(s, 1);
    EXPECT_TRUE(s.fleets.empty());
    EXPECT_EQ(s.fieldHistory.at({0, 1}), 0);
    // The second field has no entry at all, not even one of 0, because a fleet that is gone is no
    // longer charged.
    EXPECT_EQ(s.fieldHistory.count({1, 1}), 0u);
}

TEST_F(RoutesTest, SourceInsideALossFieldChargesOneTickAfterLaunch) {
    GameState s = test::makeState(MatchMode::RealTime,
                                  {planet("A", 0, 0, 1, 100), planet("B", 300, 0, 2, 10),
                                   planet("C", 0, 500, 2, 10)},
                                  {field("home", 0, 0, 30, 0, 0, 50)});
    ASSERT_EQ(s.route(0, 1).crossings, (std::vector<FieldCrossing>{{1, 0}}));
    // Launching at tick 5 instead of 0 shows that crossing ticks count from the launch: crossing
    // tick 1 falls on tick 6 of the game.
    test::stepTicks(s, 5);
    ASSERT_TRUE(s.launch(1, 0, 1, 10));
    // The launch itself charges nothing, although the source lies inside the field; the loss of 10
    // x 50 = 500, or 5 ships, comes with the next tick.
    EXPECT_EQ(s.fleets[0].ships, 10);
    test::stepTicks(s, 1);
    EXPECT_EQ(s.tick, 6);
    EXPECT_EQ(s.fleets[0].ships, 5);
}

TEST_F(RoutesTest, PointAlongRouteClampsAndInterpolates) {
    // The fraction is of the total length, not of the number of points. With 20 units in all, 0.75
    // means 15 units, which is 5 units into the second leg, at (10, 5). Fractions below 0 or above
    // 1 give the first or the last point.
    Route r;
    r.points = {{0, 0}, {10, 0}, {10, 10}};
    r.distances = {0, 10, 20};
    EXPECT_EQ(pointAlongRoute(r, -1.0), (Vec2d{0, 0}));
    EXPECT_EQ(pointAlongRoute(r, 0.0), (Vec2d{0, 0}));
    EXPECT_EQ(pointAlongRoute(r, 0.25), (Vec2d{5, 0}));
    EXPECT_EQ(pointAlongRoute(r, 0.5), (Vec2d{10, 0}));
    EXPECT_EQ(pointAlongRoute(r, 0.75), (Vec2d{10, 5}));
    EXPECT_EQ(pointAlongRoute(r, 1.0), (Vec2d{10, 10}));
    EXPECT_EQ(pointAlongRoute(r, 3.0), (Vec2d{10, 10}));

    // With a single point the total length is 0 and there is no leg to interpolate on, so each
    // fraction must give that point.
    Route single;
    single.points = {{4, 5}};
    single.distances = {0};
    EXPECT_EQ(pointAlongRoute(single, 0.5), (Vec2d{4, 5}));
    EXPECT_EQ(pointAlongRoute(single, 2.0), (Vec2d{4, 5}));
}

}  // namespace
}  // namespace vandrel
