/*
 * Checks what a click at a given screen point means on the main menu, in the update dialog and on
 * the corner buttons. The points are plain coordinates, not looked up from captions, so moving a
 * button means updating them here. Some lie right at an edge or in a gap, to pin where a button
 * ends.
 */
#include "menus/main_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "menus/corner_buttons.h"
#include "menus/update_dialog.h"

namespace vandrel {
namespace {

TEST(MainMenu, ButtonsAndBackToGameOnlyWhenAMatchCanBeResumed) {
    struct Case {
        Vector2 point;
        MainMenuChoice withMatch, without;
    };
    // Of these points, the one on Back to game is the only one whose result depends on a match.
    // Exit answers at the same place either way, so the row does not close up.
    const Case cases[] = {
        {{480, 177}, MainMenuChoice::CustomGame, MainMenuChoice::CustomGame},
        {{315, 211}, MainMenuChoice::Campaign, MainMenuChoice::Campaign},
        {{644, 316}, MainMenuChoice::Online, MainMenuChoice::Online},
        {{480, 350}, MainMenuChoice::Replays, MainMenuChoice::Replays},
        {{300, 430}, MainMenuChoice::Options, MainMenuChoice::Options},
        {{480, 436}, MainMenuChoice::BackToGame, MainMenuChoice::None},
        {{600, 420}, MainMenuChoice::Exit, MainMenuChoice::Exit},
        {{480, 92}, MainMenuChoice::None, MainMenuChoice::None},      // the title
        {{372, 436}, MainMenuChoice::None, MainMenuChoice::None},     // between Options and Back to game
        {{645, 177}, MainMenuChoice::None, MainMenuChoice::None},     // right edge of Custom Game
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clickMainMenu(c.point, true), c.withMatch) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(clickMainMenu(c.point, false), c.without) << c.point.x << ", " << c.point.y;
    }
}

TEST(UpdateDialog, OnlyItsTwoButtonsAnswerIt) {
    // The last point is on Custom Game in the main menu test; on the dialog it must do nothing.
    const Vector2 ignored[] = {{480, 184}, {279, 329}, {480, 329}, {700, 200}, {10, 10}, {480, 177}};
    for (Vector2 point : ignored) {
        std::string pending = "0.31.0";
        EXPECT_FALSE(clickUpdateDialog(pending, point)) << point.x << ", " << point.y;
        EXPECT_EQ(pending, "0.31.0") << point.x << ", " << point.y;
    }
    // The pending version is also the dialog's state: both buttons empty it, and the return value
    // alone tells Download from Later.
    std::string pending = "0.31.0";
    EXPECT_FALSE(clickUpdateDialog(pending, {500, 320}));  // "Later"
    EXPECT_TRUE(pending.empty());
    pending = "0.31.0";
    EXPECT_TRUE(clickUpdateDialog(pending, {300, 320}));  // "Download"
    EXPECT_TRUE(pending.empty());
}

TEST(UpdateDialog, DownloadsPageOnThePublicWebHost) {
    EXPECT_EQ(downloadsPageUrl(), std::string("https://") + VANDREL_PUBLIC_WEB_HOST + "/Vandrel/#downloads");
}

TEST(CornerButtons, HitRectangles) {
    // Edges are tested to the pixel. Friends answers at x 810 and 875 but not at 809 or 876, and
    // Pilot at 941 but not 942. In height, 61 still hits and 62 misses.
    const std::pair<Vector2, CornerButton> cases[] = {
        {{810, 10}, CornerButton::Friends}, {{875, 61}, CornerButton::Friends}, {{876, 30}, CornerButton::None},
        {{883, 10}, CornerButton::Pilot},   {{941, 61}, CornerButton::Pilot},   {{942, 30}, CornerButton::None},
        {{843, 62}, CornerButton::None},    {{809, 36}, CornerButton::None},
    };
    for (auto [point, expected] : cases) EXPECT_EQ(clickCornerButtons(point), expected) << point.x << ", " << point.y;
}

}  // namespace
}  // namespace vandrel
