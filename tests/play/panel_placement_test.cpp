/*
 * Checks where the floating fleet panel is put for a selection and how far it can be dragged.
 * placeFloatingPanel reads the selection and the view and writes its result to playView.panelRect,
 * so the view must be reset and the selection set before the call. draggedPanel instead returns a
 * new rectangle and needs no match.
 */
#include "play/panel_placement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "input_fixture.h"
#include "play/hit_test.h"

namespace vandrel {
namespace {

using testing::matchOn;
using testing::planetAt;

// Clamping the centre to the rectangle gives the rectangle's nearest point, or the centre itself
// when it lies inside. The comparison is strict, so a panel that just touches the disc does not
// cover it.
bool coversDisc(Rectangle r, Vector2 centre, float radius) {
    float nx = std::clamp(centre.x, r.x, r.x + r.width), ny = std::clamp(centre.y, r.y, r.y + r.height);
    return std::hypot(centre.x - nx, centre.y - ny) < radius;
}

TEST(PanelPlacement, NearTheAnchorClearOfEveryDisc) {
    for (MatchMode mode : {MatchMode::TurnBased, MatchMode::RealTime}) {
        PlayView playView;
        Match match = matchOn({planetAt(100, 150, 1, 9), planetAt(250, 150, 2, 4), planetAt(100, 300, 0, 3),
                               planetAt(700, 250, 2, 3)},
                              mode);
        GalaxyView view;
        view.floating = true;
        view.reset(match.state.planets, match.state.fields);
        playView.selection = {0};
        placeFloatingPanel(match, playView, view);
        const Rectangle panel = playView.panelRect;
        EXPECT_EQ(panel.width, mode == MatchMode::TurnBased ? 332 : 284);
        EXPECT_EQ(panel.height, 52);
        EXPECT_GE(panel.x, 6);
        EXPECT_LE(panel.x + panel.width, 954);
        EXPECT_GE(panel.y, 102);
        // The lowest allowed top edge: the galaxy ends at y 540, and 540 - 52 - 6 = 482.
        EXPECT_LE(panel.y, 482);
        // The reach scales with the drawing, plus 2 pixels of clearance.
        const float radius = kPlanetTapReach * view.drawScale() + 2;
        for (const Planet& planet : match.state.planets)
            EXPECT_FALSE(coversDisc(panel, planetOnScreen(view, planet), radius)) << planet.name;
        // Close to the anchor: within a disc and a label of it.
        Vector2 anchor = planetOnScreen(view, match.state.planets[0]);
        float nx = std::clamp(anchor.x, panel.x, panel.x + panel.width);
        float ny = std::clamp(anchor.y, panel.y, panel.y + panel.height);
        EXPECT_LT(std::hypot(anchor.x - nx, anchor.y - ny), 110);
    }
}

TEST(PanelPlacement, AnAnchorOutsideTheGalaxyParksThePanelOverTheTopBar) {
    PlayView playView;
    Match match = matchOn({planetAt(0, 100, 1, 9), planetAt(2400, 100, 2, 4)});
    GalaxyView view;
    view.floating = true;
    view.reset(match.state.planets, match.state.fields);
    // Zoomed in first, so that centring the rival at x 2400 pushes the home planet at x 0 off the
    // screen.
    view.zoomAbout({480, 321}, {480, 321}, 3);
    view.zoomAbout(planetOnScreen(view, match.state.planets[1]), {480, 321}, 1);  // look at the rival
    playView.selection = {0};
    placeFloatingPanel(match, playView, view);
    EXPECT_EQ(playView.panelRect.x, 4);
    // Above the galaxy, whose top edge is at y 102.
    EXPECT_EQ(playView.panelRect.y, 6);
}

TEST(PanelPlacement, DraggingKeepsThePanelInsideTheGalaxy) {
    GalaxyView view;
    view.floating = true;
    Rectangle panel{100, 200, 284, 52};
    // The second point is where the panel was grabbed. The corner would go to -50 - 10 = -60 and
    // is clamped to the limits on both axes.
    Rectangle moved = draggedPanel(panel, {-50, -50}, {10, 10}, view);
    EXPECT_EQ(moved.x, 4);
    EXPECT_EQ(moved.y, 102);
    moved = draggedPanel(panel, {310, 330}, {10, 10}, view);
    // Inside the limits only the grab offset counts: 310 - 10 = 300 and 330 - 10 = 320.
    EXPECT_EQ(moved.x, 300);
    EXPECT_EQ(moved.y, 320);
}

}  // namespace
}  // namespace vandrel
