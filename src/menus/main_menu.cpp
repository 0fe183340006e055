#include "menus/main_menu.h"

#include <string>

#include "app/version.h"
#include "menus/palette.h"
#include "menus/widgets.h"

namespace vandrel {

namespace {

const std::string kVersionText = std::string("Version ") + kGameVersion;

// The picture's middle band fills the right of the screen and fades into the background at
// its left side, as the starfield left of it does towards it.
void drawPicture(const Texture2D& picture) {
    const float w = float(picture.width), h = float(picture.height);
    DrawTexturePro(picture, {0, 0.14f * h, 0.7f * w, 0.675f * h}, {400, 0, 560, 540}, {0, 0}, 0, WHITE);
    const Color clear = Fade(palette::background, 0);
    fadeStarfield(0, 400, 0, 540);
    DrawRectangleGradientH(400, 0, 420, 540, palette::background, clear);
}

}  // namespace

void drawMainMenu(const Texture2D& picture, bool canResume, Vector2 pointer) {
    using namespace main_menu;
    starfield(0, 540);
    if (picture.id != 0) drawPicture(picture);
    label("Vandrel", 480, 92, 38, palette::text, true);
    button(customGame, "Custom Game", true, pointer, true);
    button(campaign, "Campaign", false, pointer, true);
    button(online, "Online", false, pointer, true);
    button(replays, "Replays", false, pointer, true);
    button(options, "Options", false, pointer, true);
    if (canResume) button(backToGame, "Back to game", false, pointer, true);
    button(exit, "Exit", false, pointer, true);
    label(kVersionText, 20, 506, 18, palette::dimText, false);
}

MainMenuChoice clickMainMenu(Vector2 point, bool canResume) {
    using namespace main_menu;
    if (hit(point, customGame)) return MainMenuChoice::CustomGame;
    if (hit(point, campaign)) return MainMenuChoice::Campaign;
    if (hit(point, online)) return MainMenuChoice::Online;
    if (hit(point, replays)) return MainMenuChoice::Replays;
    if (hit(point, options)) return MainMenuChoice::Options;
    if (canResume && hit(point, backToGame)) return MainMenuChoice::BackToGame;
    if (hit(point, exit)) return MainMenuChoice::Exit;
    return MainMenuChoice::None;
}

}  // namespace vandrel
