/*
 * Checks the arithmetic that carries map positions to layout and on to the screen, and the limits
 * on zoom and panning. A view is first fitted to the planets and fields by reset, which sets the
 * content's bounds, the fit zoom and the opening centre. zoomAbout and clamp then rely on those
 * bounds, so tests that move the view call reset first. Expected values are worked out from the
 * canvas width of 960 and the region's height of 362 or 438.
 */
#include "play/galaxy_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vandrel {
namespace {

// Leaves everything but place and owner at its default; owner 0 is neutral and seat 1 is the
// player.
Planet planetAt(int32_t x, int32_t y, int32_t owner = 0) {
    Planet planet;
    planet.x = x;
    planet.y = y;
    planet.owner = owner;
    return planet;
}

// Seven planets well inside the galaxy region.
std::vector<Planet> smallMap() {
    return {planetAt(100, 100, 1), planetAt(300, 150), planetAt(500, 200), planetAt(700, 120, 2),
            planetAt(200, 250), planetAt(400, 280), planetAt(650, 260)};
}

// Planets spread far beyond the region, so the view can zoom and pan.
std::vector<Planet> wideMap(int count) {
    // Rows of six, 400 apart across and 300 down, so twelve planets already span 2000 units, over
    // twice the canvas width.
    std::vector<Planet> planets;
    for (int i = 0; i < count; ++i) planets.push_back(planetAt((i % 6) * 400, (i / 6) * 300));
    return planets;
}

TEST(GalaxyView, LayoutPositionsOfBothPlacements) {
    Vector2 bottom = layoutPosition(100, 176, false);
    EXPECT_FLOAT_EQ(bottom.x, 180);
    EXPECT_FLOAT_EQ(bottom.y, 248);
    Vector2 floating = layoutPosition(100, 176, true);
    EXPECT_FLOAT_EQ(floating.x, 180);
    // The floating placement also stretches y about map row 76: (176 - 76) * 1.04 + 192 = 296. The
    // bottom placement only shifts by 72.
    EXPECT_FLOAT_EQ(floating.y, 100 * 1.04f + 192);
    EXPECT_EQ(galaxyRegionHeight(false), 362);
    EXPECT_EQ(galaxyRegionHeight(true), 438);
}

TEST(GalaxyView, AMapThatFitsIsShownAtZoomOneCentredAndCannotPan) {
    GalaxyView view;
    view.reset(smallMap(), {});
    EXPECT_FLOAT_EQ(view.fitZoom, 1);
    EXPECT_FLOAT_EQ(view.zoom, 1);
    EXPECT_FLOAT_EQ(view.contentX, 0);
    // The planets cover less than the canvas, so the content is widened to all 960 units, leaving
    // no room to pan sideways.
    EXPECT_FLOAT_EQ(view.contentW, 960);
    EXPECT_FLOAT_EQ(view.centerX, 480);
    EXPECT_FLOAT_EQ(view.centerY, view.contentY + view.contentH / 2);
    float centerX = view.centerX, centerY = view.centerY;
    // A factor of 1 with two different points is a pure drag, which the clamp must undo here.
    view.zoomAbout({400, 300}, {600, 200}, 1);
    EXPECT_FLOAT_EQ(view.centerX, centerX);
    EXPECT_FLOAT_EQ(view.centerY, centerY);
}

TEST(GalaxyView, FitCoversPlanetLabelsAndFields) {
    GalaxyView view;
    HazardField field;
    field.x = 1000;
    field.y = 300;
    field.radius = 150;
    view.fit({planetAt(-20, 10)}, {field});
    // The planet lies at layout (60, 82), its box reaching 74 left and 46 up; the field's
    // square reaches map (1150, 450), layout (1230, 522).
    EXPECT_FLOAT_EQ(view.contentX, 60 - 74);
    EXPECT_FLOAT_EQ(view.contentY, 82 - 46);
    EXPECT_FLOAT_EQ(view.contentX + view.contentW, 1000 + 150 + 80);
    EXPECT_FLOAT_EQ(view.contentY + view.contentH, 300 + 150 + 72);
    // The content is 1244 wide and 486 high, so height decides: 362 / 486 is about 0.745, against
    // 0.772 for the width.
    EXPECT_FLOAT_EQ(view.fitZoom, std::min(362 / view.contentH, 960 / view.contentW));
    EXPECT_LT(view.fitZoom, 1);
}

TEST(GalaxyView, ZoomIsHeldBetweenFitZoomAndThree) {
    GalaxyView view;
    view.reset(wideMap(12), {});
    ASSERT_LT(view.fitZoom, 1);
    Vector2 middle{480, 283};
    // Twenty steps of 1.25 would multiply the zoom by more than 80, and forty of 0.8 would shrink
    // it below a thousandth, so both loops run well past their limits.
    for (int i = 0; i < 20; ++i) view.zoomAbout(middle, middle, 1.25f);
    EXPECT_FLOAT_EQ(view.zoom, 3);
    for (int i = 0; i < 40; ++i) view.zoomAbout(middle, middle, 0.8f);
    EXPECT_FLOAT_EQ(view.zoom, view.fitZoom);
}

TEST(GalaxyView, ZoomKeepsThePointUnderThePointer) {
    GalaxyView view;
    view.reset(wideMap(12), {});
    // The fit zoom is below 960 / 2000 = 0.48, so this gives under 1.2 and the next step under
    // 1.5. If a limit cut the zoom or the clamp moved the centre, the point could slide from under
    // the pointer.
    view.zoomAbout({480, 283}, {480, 283}, 2.5f);  // well inside the limits
    Vector2 pointer{500, 250};
    Vector2 before = view.screenToLayout(pointer);
    view.zoomAbout(pointer, pointer, 1.25f);
    Vector2 after = view.layoutToScreen(before);
    EXPECT_NEAR(after.x, pointer.x, 1e-3);
    EXPECT_NEAR(after.y, pointer.y, 1e-3);
}

TEST(GalaxyView, ClampKeepsTheViewInsideTheContent) {
    GalaxyView view;
    view.reset(wideMap(12), {});
    view.zoom = 2;
    view.centerX = -5000;
    view.centerY = 99999;
    view.clamp();
    // At zoom 2 half the view covers 240 layout units across and 90.5 down, the closest the centre
    // may come to the content's edges.
    EXPECT_FLOAT_EQ(view.centerX, view.contentX + 480 / 2.0f);
    EXPECT_FLOAT_EQ(view.centerY, view.contentY + view.contentH - 362 / 2.0f / 2);
    // Dragging far past the edge pans only up to it.
    view.zoomAbout({480, 283}, {480 - 100000, 283}, 1);
    // Dragging the picture left moves the centre right, so it stops at the right edge.
    EXPECT_FLOAT_EQ(view.centerX, view.contentX + view.contentW - 480 / 2.0f);
}

TEST(GalaxyView, LargeMapsOpenAtZoomOneOnThePlayersFirstPlanet) {
    std::vector<Planet> planets = wideMap(16);
    planets[8].owner = 1;  // layout (880, 372), far enough from the content's edges
    // A second owned planet, later in the list, shows that the first one is chosen.
    planets[14].owner = 1;
    GalaxyView view;
    view.reset(planets, {});
    EXPECT_FLOAT_EQ(view.zoom, 1);
    Vector2 home = layoutPosition(float(planets[8].x), float(planets[8].y), false);
    EXPECT_FLOAT_EQ(view.centerX, home.x);
    EXPECT_FLOAT_EQ(view.centerY, home.y);

    // Fifteen planets open fitted.
    planets.pop_back();
    // The removed planet was neutral, so only the count has changed: sixteen is the smallest large
    // map.
    view.reset(planets, {});
    EXPECT_FLOAT_EQ(view.zoom, view.fitZoom);
}

TEST(GalaxyView, DrawScaleShrinksOnlyBelowZoomOne) {
    GalaxyView view;
    view.zoom = 0.5f;
    EXPECT_FLOAT_EQ(view.drawScale(), 0.5f);
    view.zoom = 2.5f;
    EXPECT_FLOAT_EQ(view.drawScale(), 1);
}

TEST(GalaxyView, PlacementChangeKeepsAPlayerZoomAndRefitsAnUntouchedView) {
    std::vector<Planet> planets = wideMap(12);
    GalaxyView untouched;
    untouched.reset(planets, {});
    untouched.setPlacement(true, planets, {});
    EXPECT_TRUE(untouched.floating);
    // A map of twelve opens at its fit zoom, which marks the view as untouched, so it is fitted
    // again to the taller region.
    EXPECT_FLOAT_EQ(untouched.zoom, untouched.fitZoom);
    EXPECT_FLOAT_EQ(untouched.centerY, untouched.contentY + untouched.contentH / 2);

    GalaxyView zoomed;
    zoomed.reset(planets, {});
    zoomed.zoomAbout({480, 283}, {480, 283}, 5);
    float oldZoom = zoomed.zoom;
    // Undoes the bottom placement's shift to get the map row at the centre, which must stay there.
    // Row 150, for example, moves from layout 222 to 74 * 1.04 + 192 = 268.96.
    float mapY = zoomed.centerY - 72;
    zoomed.setPlacement(true, planets, {});
    // The taller region can raise the fit zoom, so the player's zoom is kept only while it is not
    // below the new minimum.
    EXPECT_FLOAT_EQ(zoomed.zoom, std::max(zoomed.fitZoom, oldZoom));
    EXPECT_NEAR(zoomed.centerY, (mapY - 76) * 1.04f + 192, 1e-3);
}

}  // namespace
}  // namespace vandrel
