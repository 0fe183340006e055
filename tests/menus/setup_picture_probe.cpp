// Draws the set-up panel in its states with raylib, into PNG files in the folder given as
// the argument: menu, menu-list, chosen, play-again, room, my-maps. The saved maps of the
// My Maps picture go into the data folder named by LOCALAPPDATA.
#include <raylib.h>

#include <cstdio>
#include <string>

#include "ui/palette.h"
#include "menus/setup_ui.h"
#include "ui/widgets.h"
#include "storage/saved_maps.h"

using namespace vandrel;

namespace {

// The settings are filled by position, so the fixed density of 50 has to stay between the crowns
// and the rivals.
MapSpec mapOf(uint32_t seed, int32_t planets, int32_t crowns, int32_t rivals, MatchMode mode) {
    return MapSpec::fromSettings({seed, planets, crowns, 50, rivals, mode, Difficulty::Medium});
}

// Draws off screen at the full canvas size, so the small hidden window does not limit the picture.
// The result tells whether the file was written.
bool picture(const std::string& file, const CustomSetup& setup, const SetupUi& ui, const SetupContext& context,
             Vector2 pointer) {
    RenderTexture2D target = LoadRenderTexture(int(kCanvasWidth), int(kCanvasHeight));
    BeginTextureMode(target);
    ClearBackground(palette::background);
    drawSetup(setup, ui, context, pointer);
    EndTextureMode();
    Image image = LoadImageFromTexture(target.texture);
    // A render texture comes back with its bottom row first; without the flip the PNG would be
    // upside down.
    ImageFlipVertical(&image);
    bool written = ExportImage(image, file.c_str());
    UnloadImage(image);
    UnloadRenderTexture(target);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    SetTraceLogLevel(LOG_WARNING);
    // Has to come before InitWindow, which reads the flags when it creates the window.
    SetConfigFlags(FLAG_WINDOW_HIDDEN);
    InitWindow(320, 200, "setup-probe");
    // picture() needs the graphics context that comes with the window. Exit code 2 means nothing
    // was drawn; 1 is kept for a picture or map that failed.
    if (!IsWindowReady()) return 2;
    const Vector2 away{-1, -1};
    bool ok = true;

    CustomSetup menu;
    SetupUi ui;
    // `&=` does not short-circuit, so after one failure the later pictures are still drawn.
    ok &= picture(folder + "/menu.png", menu, ui, {}, away);

    CustomSetup duel;
    duel.planetCount = 10;
    duel.difficulty = Difficulty::VeryHard;
    SetupUi listOpen;
    listOpen.difficultyListOpen = true;
    ok &= picture(folder + "/menu-list.png", duel, listOpen, {}, {300, 300});

    CustomSetup chosen;
    chooseMap(chosen, mapOf(7, 14, 2, 3, MatchMode::RealTime));
    ok &= picture(folder + "/chosen.png", chosen, ui, {}, away);

    CustomSetup replay;
    replay.planetCount = 12;
    replay.crownCount = 2;
    replay.density = 80;
    ok &= picture(folder + "/play-again.png", replay, ui, {true, true, true}, away);

    CustomSetup room = roomSetupDefaults();
    ok &= picture(folder + "/room.png", room, ui, {true, false, true}, away);

    // The fifth map is read back from its own listing code, so the list also shows a map that came
    // through the parser.
    const MapSpec maps[] = {mapOf(21, 9, 1, 1, MatchMode::TurnBased), mapOf(22, 30, 4, 5, MatchMode::RealTime),
                            mapOf(23, 60, 5, 3, MatchMode::TurnBased), mapOf(24, 5, 0, 1, MatchMode::TurnBased),
                            *parseMapCode(mapOf(25, 17, 2, 2, MatchMode::RealTime).listingCode())};
    for (const MapSpec& map : maps) ok &= saveMap(map);
    CustomSetup browsing;
    SetupUi myMaps;
    clickSetup(browsing, myMaps, {}, {480, 106}, 0);  // the map card
    // Exactly five, so the data folder must hold no other saved maps before the run.
    ok &= myMaps.myMapsOpen && myMaps.myMaps && myMaps.myMaps->size() == 5;
    // Skipped after any earlier failure, because the list may then be absent or too short for
    // index 1.
    if (ok) chooseMap(browsing, (*myMaps.myMaps)[1]);
    ok &= picture(folder + "/my-maps.png", browsing, myMaps, {}, {480, 120});

    CloseWindow();
    std::puts(ok ? "drawn" : "failed");
    return ok ? 0 : 1;
}
