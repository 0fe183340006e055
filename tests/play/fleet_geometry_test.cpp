/*
 * Checks where fleets are drawn on the galaxy and when: the track between two planets, a fleet's
 * place on it at a given time, the path drawn for it, what the focus highlights and the time left.
 * Most cases build a small match, take a view of it, derive a track from both and hand that track
 * on to place a fleet or cut its path. Distances are in drawing space, where zooming moves planets
 * apart but leaves their discs and the gaps around them the same size.
 */
#include "play/fleet_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "draw_fixture.h"
#include "input_fixture.h"

namespace vandrel {
namespace {

using testing::fieldAt;
using testing::matchOn;
using testing::planetAt;

float distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

GalaxyView bottomBarView(const Match& match) {
    GalaxyView view;
    view.reset(match.state.planets, match.state.fields);
    return view;
}

TEST(FleetGeometry, StraightFlightsRunFromRimToRim) {
    // Production 2: radius 20, so the track starts 35 from the source's centre.
    Match match = matchOn({planetAt(100, 200, 1, 10), planetAt(500, 200, 2, 10, 4)});
    GalaxyView view = bottomBarView(match);
    FleetTrack track = fleetTrack(match.state, view, 0, 1);
    Vector2 source = drawPosition(view, match.state.planets[0]);
    Vector2 target = drawPosition(view, match.state.planets[1]);
    ASSERT_EQ(track.points.size(), 2u);
    EXPECT_NEAR(distance(track.points.front(), source), 35, 1e-3);
    // Production 4 gives radius 24, and the gap of 15 beyond the rim is the same at both ends.
    EXPECT_NEAR(distance(track.points.back(), target), 24 + 15, 1e-3);

    // Seat 1 sends 5 ships from planet 0 to planet 1, leaving at tick 0 and landing at tick 40.
    Fleet fleet{1, 0, 1, 5, 0, 40};
    // Progress is the share of the flight time gone, held within 0 and 1: 20.5 / 40 = 0.5125,
    // while -5 stays at the start and 60 at the end.
    const std::pair<double, double> times[] = {{-5, 0}, {0, 0}, {10, 0.25}, {20.5, 0.5125}, {40, 1}, {60, 1}};
    for (auto [t, progress] : times) {
        FleetPlacement p = placeFleet(match.state, track, fleet, t);
        EXPECT_NEAR(p.progress, progress, 1e-9) << t;
        EXPECT_NEAR(distance(p.position, track.points.front()), progress * track.length(), 1e-3) << t;
        EXPECT_NEAR(p.heading.x, 1, 1e-6);
    }
}

TEST(FleetGeometry, ZoomingInSpreadsPlanetsButKeepsRims) {
    Match match = matchOn({planetAt(100, 200, 1, 10), planetAt(300, 200, 2, 10)});
    GalaxyView view = bottomBarView(match);
    // The last argument is a factor on the current zoom, so dividing by it gives zoom 2 whatever
    // the opening zoom was.
    view.zoomAbout({480, 283}, {480, 283}, 2 / view.zoom);
    ASSERT_FLOAT_EQ(view.zoom, 2);
    FleetTrack track = fleetTrack(match.state, view, 0, 1);
    // The centres, 200 apart, are drawn 400 apart, but each end still gives up 35, which leaves
    // 330.
    EXPECT_NEAR(track.length(), 2 * 200 - 2 * 35, 1e-3);
    // Drawing space maps onto the canvas like layoutToScreen.
    Vector2 layout = layoutPosition(100, 200, false);
    Vector2 screen = view.layoutToScreen(layout);
    Vector2 drawn = drawToScreen(view, drawPosition(view, 100, 200));
    EXPECT_NEAR(drawn.x, screen.x, 1e-3);
    EXPECT_NEAR(drawn.y, screen.y, 1e-3);
    Vector2 back = screenToDraw(view, drawn);
    EXPECT_NEAR(distance(back, drawPosition(view, 100, 200)), 0, 1e-3);
}

TEST(FleetGeometry, RouteMarkersKeepOffThePlanetDiscs) {
    // The field lies 300 below the flight and reaches only 20, so it bends nothing; having a field
    // at all is what makes the track a route instead of a straight line.
    HazardField far = fieldAt("vortex", 300, 500, 20, 0);
    Match match = matchOn({planetAt(100, 200, 1, 10), planetAt(500, 200, 2, 10)}, MatchMode::TurnBased, {far});
    GalaxyView view = bottomBarView(match);
    FleetTrack track = fleetTrack(match.state, view, 0, 1);
    ASSERT_FALSE(track.straight);
    float length = track.length();
    Fleet fleet{1, 0, 1, 5, 0, 58};
    // Here the track is measured from centre to centre, so the marker is held off the discs by its
    // fraction: 13 beyond the source's rim at launch and 9 short of the target's rim on landing.
    EXPECT_NEAR(placeFleet(match.state, track, fleet, 0).fraction, (20 + 13) / length, 1e-6);
    EXPECT_NEAR(placeFleet(match.state, track, fleet, 58).fraction, 1 - (20 + 9) / length, 1e-6);
    // Halfway is exactly 0.5. Spreading the flight evenly between the two limits would give 0.5 +
    // 2 / length, which is outside the tolerance.
    EXPECT_NEAR(placeFleet(match.state, track, fleet, 29).fraction, 0.5, 1e-6);
}

TEST(FleetGeometry, ALostRouteRunsToTheCoresEdge) {
    // The core sits on the line between the planets, so the fleet never reaches planet 1.
    HazardField core = fieldAt("vortex", 300, 200, 60, 20);
    Match match = matchOn({planetAt(100, 200, 1, 10), planetAt(500, 200, 2, 10)}, MatchMode::TurnBased, {core});
    GalaxyView view = bottomBarView(match);
    FleetTrack track = fleetTrack(match.state, view, 0, 1);
    ASSERT_TRUE(track.lost);
    Fleet fleet{1, 0, 1, 5, 0, match.state.travelTicks(0, 1)};
    FleetPlacement end = placeFleet(match.state, track, fleet, double(fleet.arrivalTick));
    // No planet disc waits at this end, so the marker may run to the very end of the track, at the
    // core's radius of 20 from its centre.
    EXPECT_DOUBLE_EQ(end.fraction, 1);
    EXPECT_NEAR(distance(end.position, drawPosition(view, 300, 200)), 20, 1e-3);
}

TEST(FleetGeometry, PathsStartAtTheSourceUnlessHiddenBehindShips) {
    Match match = matchOn({planetAt(100, 200, 1, 10), planetAt(500, 200, 2, 10), planetAt(300, 400, 1, 10)});
    GalaxyView view = bottomBarView(match);
    Fleet fleet{1, 0, 1, 5, 0, 40};
    FleetTrack track = fleetTrack(match.state, view, 0, 1);
    FleetPlacement half = placeFleet(match.state, track, fleet, 20);
    // The last argument hides the part of the path behind the ships: without it the path starts at
    // the track's start, with it at the fleet's own position.
    EXPECT_EQ(fleetPath(match, track, fleet, half, false).front().x, track.points.front().x);
    EXPECT_NEAR(fleetPath(match, track, fleet, half, true).front().x, half.position.x, 1e-3);
    // Seat 1's paths along an automatic order always start at the source.
    match.orderBook.orders[0].targets = {1};
    EXPECT_EQ(fleetPath(match, track, fleet, half, true).front().x, track.points.front().x);
    Fleet rival{2, 0, 1, 5, 0, 40};
    // The rival flies the same route, but the order is seat 1's, so its path is still cut at its
    // ships.
    EXPECT_NEAR(fleetPath(match, track, rival, half, true).front().x, half.position.x, 1e-3);
}

TEST(FleetGeometry, AutomaticOrderPathsWithoutAPendingFleet) {
    Match match = matchOn({planetAt(100, 200, 1, 10), planetAt(500, 200, 2, 10), planetAt(300, 400, 0, 10)});
    GalaxyView view = bottomBarView(match);
    match.orderBook.orders[0].targets = {1, 2};
    ASSERT_TRUE(match.state.launch(1, 0, 1, 3));  // pending this turn
    std::vector<AutoOrderPath> paths = autoOrderPaths(match, view);
    ASSERT_EQ(paths.size(), 1u);
    // The pending fleet already stands for the order from planet 0 to 1, so only the one to planet
    // 2 is left to draw.
    EXPECT_EQ(paths[0].target, 2);
}

TEST(FleetGeometry, FocusHighlightsWhatTouchesTheSelection) {
    PlayView playView;
    Match match = matchOn({planetAt(100, 200, 1, 10), planetAt(500, 200, 2, 10), planetAt(300, 400, 0, 10)});
    // Both fleets fly to planet 2 and land at tick 40; they differ in seat and source, which is
    // what the checks below tell apart.
    match.state.fleets = {{1, 0, 2, 5, 0, 40}, {2, 1, 2, 5, 0, 40}};
    // With nothing selected there is no focus, and every fleet counts as highlighted.
    EXPECT_FALSE(focusMode(playView));
    EXPECT_TRUE(isHighlighted(match, playView, 0));
    EXPECT_TRUE(isHighlighted(match, playView, 1));
    playView.selection = {0};
    EXPECT_TRUE(isHighlighted(match, playView, 0));
    // This fleet flies from planet 1 to 2 and so does not touch the selected planet 0.
    EXPECT_FALSE(isHighlighted(match, playView, 1));
    playView.selection.clear();
    playView.infoPlanet = 2;
    EXPECT_TRUE(isHighlighted(match, playView, 0));
    EXPECT_TRUE(isHighlighted(match, playView, 1));
    EXPECT_FALSE(isHighlighted(playView, 1, 0));  // an automatic order 1 -> 0 touches neither
    // Path Focus: the rival's fleets to planet 2, within the hit's window.
    playView.infoPlanet.reset();
    playView.pathFocusOn = true;
    playView.pathFocus.kind = GalaxyHitKind::Fleet;
    playView.pathFocus.planet = 2;
    playView.pathFocus.ownSide = false;
    playView.pathFocus.hasWindow = true;
    // The window is compared with the landing tick and includes its last tick: 40 still lies in 21
    // to 40, but not in 21 to 39.
    playView.pathFocus.windowFirst = 21;
    playView.pathFocus.windowLast = 40;
    EXPECT_FALSE(isHighlighted(match, playView, 0));
    EXPECT_TRUE(isHighlighted(match, playView, 1));
    playView.pathFocus.windowLast = 39;
    EXPECT_FALSE(isHighlighted(match, playView, 1));
}

TEST(FleetGeometry, TimeLeftInTurnsOrSeconds) {
    Match match = matchOn({planetAt(100, 200, 1, 10), planetAt(500, 200, 2, 10)});
    GameState& state = match.state;
    state.tick = 20;
    Fleet fleet{1, 0, 1, 5, 20, 40};
    EXPECT_EQ(fleetTimeLeft(state, fleet, 20), 1);  // lands at the end of this turn
    fleet.arrivalTick = 41;
    // A turn is 20 ticks and a part of one counts as whole: 41 - 20 = 21 ticks makes 2 turns.
    EXPECT_EQ(fleetTimeLeft(state, fleet, 20), 2);
    fleet.arrivalTick = 20;
    EXPECT_EQ(fleetTimeLeft(state, fleet, 20), 0);
    state.mode = MatchMode::RealTime;
    fleet.arrivalTick = 45;
    EXPECT_EQ(fleetTimeLeft(state, fleet, 20), 3);    // 2.5 s rounds up
    // The tick in the state is still 20, so the count goes by the time handed in: 45 - 35 = 10
    // ticks is one second. At 50 the landing is past, and the result stops at 0 instead of going
    // negative.
    EXPECT_EQ(fleetTimeLeft(state, fleet, 35), 1);
    EXPECT_EQ(fleetTimeLeft(state, fleet, 50), 0);
}

}  // namespace
}  // namespace vandrel
