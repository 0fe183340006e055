/*
 * Checks what a screen point hits in the galaxy: a planet first, then a fleet marker, then a path,
 * or nothing. The tests find their points with the same track and placement functions the game
 * uses, then step just inside and just outside a limit and compare what galaxyHitAt returns. Two
 * further tests cover arrivalWindow, which gives the range of ticks that land together, and
 * planetNear, which finds a planet close to a tap. Match and view must agree, so each view is
 * reset from its own match's planets and fields.
 */
#include "play/hit_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "input_fixture.h"
#include "play/fleet_geometry.h"

namespace vandrel {
namespace {

using testing::matchOn;
using testing::planetAt;

// A and B own, C rival, far enough apart for markers in open space between them.
Match spacedMatch(MatchMode mode = MatchMode::TurnBased) {
    // Planets 0 and 1 lie on one horizontal line, so a flight between them runs along the x axis
    // and a step straight up leaves its path at a right angle. Planet 2 lies 200 below the middle
    // of that line.
    return matchOn({planetAt(0, 100, 1, 20), planetAt(600, 100, 1, 20), planetAt(300, 300, 2, 20)}, mode);
}

// A zoom of 0 keeps whatever reset chose. Otherwise the wanted zoom is divided by the current one,
// because zoomAbout takes a factor and not a final value.
GalaxyView viewOf(const Match& match, float zoom = 0) {
    GalaxyView view;
    view.floating = true;
    view.reset(match.state.planets, match.state.fields);
    if (zoom > 0) view.zoomAbout({480, 321}, {480, 321}, zoom / view.zoom);
    return view;
}

// The ship count is fixed at 5, as it plays no part in where a marker or path lies.
Fleet flight(int32_t seat, uint64_t source, uint64_t target, int64_t launch, int64_t arrival) {
    return Fleet{seat, source, target, 5, launch, arrival};
}

// Computes the marker's place from the match's present display time, so call it after setting the
// tick. The index must name an existing fleet.
Vector2 markerOnScreen(Match& match, const GalaxyView& view, size_t fleet) {
    const Fleet f = match.state.fleets[fleet];
    FleetTrack track = fleetTrack(match.state, view, f.source, f.target);
    return drawToScreen(view, placeFleet(match.state, track, f, displayTime(match)).position);
}

// The fleet launches at tick 0 and the match is still at tick 0, so its marker is close to planet
// 0. The point is the planet's centre, and the planet must win.
TEST(HitTest, PlanetDiscsComeBeforeMarkers) {
    PlayView playView;
    Match match = spacedMatch();
    GalaxyView view = viewOf(match);
    match.state.fleets.push_back(flight(1, 0, 1, 0, 40));
    Vector2 a = planetOnScreen(view, match.state.planets[0]);
    GalaxyHit hit = galaxyHitAt(match, playView, view, a, false);
    EXPECT_EQ(hit.kind, GalaxyHitKind::Planet);
    EXPECT_EQ(hit.planet, 0);
}

TEST(HitTest, MarkersWithinSeventeenTimesTheScaleButNeverUnderSixteen) {
    PlayView playView;
    for (float zoom : {1.0f, 0.5f}) {
        // A far planet lets the view zoom out below 1.
        Match match = matchOn({planetAt(0, 100, 1, 20), planetAt(600, 100, 1, 20), planetAt(2400, 100, 2, 20)});
        match.state.fleets.push_back(flight(1, 0, 1, 0, 40));
        // Halfway through the 40 tick flight, which keeps the marker well clear of both planet
        // discs.
        match.state.tick = 20;
        GalaxyView view = viewOf(match, zoom);
        ASSERT_FLOAT_EQ(view.zoom, zoom);
        // The reach follows the drawing scale until it would drop under 16 pixels. A scale of 0.5
        // would give 8.5, so the floor of 16 applies there.
        const float reach = std::max(16.0f, 17 * view.drawScale());
        Vector2 marker = markerOnScreen(match, view, 0);
        // Straight up from the marker, away from the path along the x axis beyond 8 units.
        GalaxyHit inside = galaxyHitAt(match, playView, view, {marker.x, marker.y - reach + 0.05f}, false);
        EXPECT_EQ(inside.kind, GalaxyHitKind::Fleet) << zoom;
        EXPECT_EQ(inside.planet, 1);
        EXPECT_TRUE(inside.ownSide);
        EXPECT_EQ(inside.fleet, match.state.fleets[0]);
        // The two points lie 0.05 to either side of the limit. The outer one is also more than 8
        // from the path, so nothing at all is hit.
        GalaxyHit outside = galaxyHitAt(match, playView, view, {marker.x, marker.y - reach - 0.05f}, false);
        EXPECT_EQ(outside.kind, GalaxyHitKind::None) << zoom;
    }
}

TEST(HitTest, EqualDistancesPreferTheLaterUnlessOnlyTheEarlierIsHighlighted) {
    // Two fleets on the same flight, one of each side: their markers coincide.
    struct Case {
        // Whether seat 1's fleet stands before the rival's in the fleet list. The order matters
        // because it settles ties.
        bool ownFirst;
        // Whether the path focus highlights seat 1's fleets to planet 1, which leaves the rival's
        // fleet without highlight.
        bool focusOnOwn;
        // The expected side of the hit: true for seat 1's fleet.
        bool ownHit;
    };
    const Case cases[] = {
        {true, false, false},  // both highlighted: the later one
        {false, false, true},
        {true, true, true},    // the highlighted earlier one stays
        {false, true, true},   // the highlighted later one replaces
    };
    for (const Case& c : cases) {
        PlayView playView;
        Match match = spacedMatch();
        Fleet own = flight(1, 0, 1, 0, 40), rival = flight(2, 0, 1, 0, 40);
        match.state.fleets = c.ownFirst ? std::vector<Fleet>{own, rival} : std::vector<Fleet>{rival, own};
        // The fleet list was replaced by hand, so anything cached about arrivals is dropped before
        // the state is used.
        match.state.clearArrivalCache();
        match.state.tick = 20;
        if (c.focusOnOwn) {
            playView.pathFocusOn = true;
            playView.pathFocus.kind = GalaxyHitKind::Path;
            playView.pathFocus.planet = 1;
            playView.pathFocus.ownSide = true;
        }
        GalaxyView view = viewOf(match);
        Vector2 marker = markerOnScreen(match, view, 0);
        // Ten above the shared marker is inside the marker reach of at least 16 but beyond the 8
        // of a path, so the hit can only come from a marker.
        GalaxyHit hit = galaxyHitAt(match, playView, view, {marker.x, marker.y - 10}, false);
        ASSERT_EQ(hit.kind, GalaxyHitKind::Fleet);
        EXPECT_EQ(hit.ownSide, c.ownHit) << c.ownFirst << c.focusOnOwn;
    }
}

TEST(HitTest, PathsWithinEightUnitsWhenNoMarkerIsNear) {
    PlayView playView;
    Match match = spacedMatch();
    match.state.fleets.push_back(flight(2, 2, 0, 0, 60));
    GalaxyView view = viewOf(match);
    FleetTrack track = fleetTrack(match.state, view, 2, 0);
    // Three quarters along the path, far from the marker near the source.
    Vector2 a = drawToScreen(view, track.points.front()), b = drawToScreen(view, track.points.back());
    Vector2 onPath = {a.x + 0.75f * (b.x - a.x), a.y + 0.75f * (b.y - a.y)};
    float dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    // The path's direction turned by a quarter and scaled to length 1. Multiplying it by 7.9 or
    // 8.1 gives points at exactly that distance from the line.
    Vector2 normal = {-dy / l, dx / l};

    GalaxyHit near = galaxyHitAt(match, playView, view, {onPath.x + 7.9f * normal.x, onPath.y + 7.9f * normal.y}, false);
    EXPECT_EQ(near.kind, GalaxyHitKind::Path);
    EXPECT_EQ(near.planet, 0);
    EXPECT_FALSE(near.ownSide);
    // A hit on a path stands for all fleets along it and so carries no arrival window.
    EXPECT_FALSE(near.hasWindow);
    GalaxyHit far = galaxyHitAt(match, playView, view, {onPath.x + 8.1f * normal.x, onPath.y + 8.1f * normal.y}, false);
    EXPECT_EQ(far.kind, GalaxyHitKind::None);

    // With paths behind ships hidden, the part already flown is not there to hit.
    match.state.tick = 55;
    // At tick 55 of 60 the fleet is about 92 percent along, past the tested point at 75 percent.
    // The last argument hides the flown part, and the next check shows that the same point still
    // hits when it is false.
    GalaxyHit behind = galaxyHitAt(match, playView, view, onPath, true);
    EXPECT_EQ(behind.kind, GalaxyHitKind::None);
    EXPECT_EQ(galaxyHitAt(match, playView, view, onPath, false).kind, GalaxyHitKind::Path);
}

TEST(HitTest, AutomaticOrderPathsAreOwnPaths) {
    PlayView playView;
    Match match = spacedMatch();
    // Planet 0 gets an automatic order towards planet 2, and no fleet exists. The path hit below
    // can therefore come from the order alone.
    match.orderBook.orders[0] = AutoOrder{5, 20, {2}};
    GalaxyView view = viewOf(match);
    FleetTrack track = fleetTrack(match.state, view, 0, 2);
    Vector2 a = drawToScreen(view, track.points.front()), b = drawToScreen(view, track.points.back());
    GalaxyHit hit = galaxyHitAt(match, playView, view, {(a.x + b.x) / 2, (a.y + b.y) / 2}, false);
    EXPECT_EQ(hit.kind, GalaxyHitKind::Path);
    EXPECT_EQ(hit.planet, 2);
    EXPECT_TRUE(hit.ownSide);
}

// Turns have fixed edges, so tick 27 belongs to 21 to 40 and tick 20 to 1 to 20. Seconds are
// counted from the current time instead: from 12.5, the first second covers ticks 13 to 22 and the
// second one 23 to 32.
TEST(HitTest, ArrivalWindowsAreTheLandingTurnOrSecond) {
    GameState turns;
    turns.mode = MatchMode::TurnBased;
    int64_t first = 0, last = 0;
    arrivalWindow(turns, 27, 0, first, last);
    EXPECT_EQ(first, 21);
    EXPECT_EQ(last, 40);
    arrivalWindow(turns, 20, 0, first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 20);

    GameState realTime;
    realTime.mode = MatchMode::RealTime;
    arrivalWindow(realTime, 30, 12.5, first, last);  // 17.5 ticks left: the second second
    EXPECT_EQ(first, 23);
    EXPECT_EQ(last, 32);
    arrivalWindow(realTime, 23, 12.5, first, last);
    EXPECT_EQ(first, 23);
    EXPECT_EQ(last, 32);
    // Tick 22 is 9.5 ticks away, less than one second, so it falls in the earlier window although
    // 23 did not.
    arrivalWindow(realTime, 22, 12.5, first, last);
    EXPECT_EQ(first, 13);
    EXPECT_EQ(last, 22);
}

TEST(HitTest, TapsFindTheFirstPlanetWithinReach) {
    Match match = matchOn({planetAt(0, 100, 1, 5), planetAt(40, 100, 0, 5), planetAt(600, 100, 2, 5)});
    GalaxyView view = viewOf(match);
    Vector2 a = planetOnScreen(view, match.state.planets[0]);
    Vector2 b = planetOnScreen(view, match.state.planets[1]);
    // The reach is given in drawing units, so it is scaled to pixels before being used as a screen
    // offset.
    float reach = kPlanetTapReach * view.drawScale();
    // Between the two close planets, within reach of both: the first in index order.
    EXPECT_EQ(planetNear(match, view, {(a.x + b.x) / 2, a.y}, kPlanetTapReach), 0);
    // Stepping right from planet 1 moves away from planet 0, so the earlier planet cannot take
    // this tap.
    EXPECT_EQ(planetNear(match, view, {b.x + reach - 0.05f, b.y}, kPlanetTapReach), 1);
    EXPECT_EQ(planetNear(match, view, {b.x + reach + 0.05f, b.y}, kPlanetTapReach), std::nullopt);
}

}  // namespace
}  // namespace vandrel
