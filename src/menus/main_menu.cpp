/*
 * Lays out the main menu and reports the chosen entry, using one pass function for drawing and for
 * presses. The starfield goes down first, then the optional picture, then title, buttons and
 * version text over both.
 */
#include "menus/main_menu.h"

#include <string>

#include "vandrel_version.h"
#include "ui/palette.h"

namespace vandrel {

namespace {

const std::string kVersionText = std::string("Version ") + kGameVersion;

// The picture's middle band fills the right of the screen and fades into the background at
// its left side, as the starfield left of it does towards it.
void drawPicture(DrawList& list, const Texture2D& picture) {
    const float w = float(picture.width), h = float(picture.height);
    // The crop and its target have the same proportions for a square picture: 0.7 / 0.675 = 560 /
    // 540.
    list.texture(picture, {0, 0.14f * h, 0.7f * w, 0.675f * h}, {400, 0, 560, 540}, WHITE);
    const Color clear = Fade(palette::background, 0);
    listFadeStarfield(list, 0, 400, 0, 540);
    list.horizontalGradient({400, 0, 420, 540}, palette::background, clear);
}

}  // namespace

MainMenuChoice mainMenu(PanelPass& pass, const Texture2D& picture, bool canResume) {
    using namespace main_menu;
    if (DrawList* list = pass.list) {
        listStarfield(*list, 0, 540);
        if (picture.id != 0) drawPicture(*list, picture);
    }
    pass.text("Vandrel", 480, 92, 38, palette::text, true);
    // No early return: a drawing pass has to reach every button. The rectangles are disjoint, so
    // one point selects at most one entry.
    MainMenuChoice choice = MainMenuChoice::None;
    if (pass.button(customGame, "Custom Game", true)) choice = MainMenuChoice::CustomGame;
    if (pass.button(campaign, "Campaign", false)) choice = MainMenuChoice::Campaign;
    if (pass.button(online, "Online", false)) choice = MainMenuChoice::Online;
    if (pass.button(replays, "Replays", false)) choice = MainMenuChoice::Replays;
    if (pass.button(options, "Options", false)) choice = MainMenuChoice::Options;
    // Without a match to resume, the button is neither drawn nor tested, so a click needs the same
    // canResume as the drawing.
    if (canResume && pass.button(backToGame, "Back to game", false)) choice = MainMenuChoice::BackToGame;
    if (pass.button(exit, "Exit", false)) choice = MainMenuChoice::Exit;
    pass.text(kVersionText, 20, 506, 18, palette::dimText);
    return choice;
}

MainMenuChoice clickMainMenu(Vector2 point, bool canResume) {
    PanelPass pass = PanelPass::pressing(point);
    return mainMenu(pass, {}, canResume);
}

}  // namespace vandrel
