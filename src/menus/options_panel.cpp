#include "menus/options_panel.h"

#include "ui/palette.h"
#include "menus/setting_changes.h"
#include "ui/widgets.h"
#include "storage/saved_maps.h"

namespace vandrel {

namespace {

const char* saveMapText(int32_t mapSaveState) {
    if (mapSaveState == 1) return "Saved";
    if (mapSaveState == 2) return "Retry save";
    return "Save map";
}

void drawHidePathRow(bool on, Vector2 pointer) {
    const Rectangle row = options_panel::hidePathRow;
    if (hit(pointer, row)) DrawRectangleRec(row, palette::line);
    const Rectangle box{283, 325, 24, 24};
    DrawRectangleRec(box, on ? palette::accent : palette::background);
    DrawRectangleLinesEx(box, 1, on ? palette::accent : palette::dimText);
    if (on) {
        DrawLineEx({288, 336}, {293, 342}, 3, palette::background);
        DrawLineEx({293, 342}, {303, 331}, 3, palette::background);
    }
    label("Hide path behind ships", 320, 327, 20, palette::text, false);
}

}  // namespace

bool mapCanBeSaved(const Match& match) {
    return match.appScreen == AppScreen::Playing && !match.serverDriven() && match.canResume &&
           match.map.has_value() && !match.isCampaign;
}

void drawOptions(const PlaySettings& settings, const Match& match, bool settingSaveFailed, Vector2 pointer) {
    using namespace options_panel;
    dim(0.91f);
    panel(box);
    label("Options", 480, 89, 32, palette::text, true);
    label("Fleet size control", 279, 145, 20, palette::dimText, false);
    button(sliderChoice, "Slider", !settings.fleetPresetButtons, pointer, true);
    button(presetChoice, "Preset buttons", settings.fleetPresetButtons, pointer, true);
    label("Placement", 279, 230, 20, palette::dimText, false);
    button(bottomBarChoice, "Bottom bar", !settings.fleetFloating, pointer, true);
    button(floatingChoice, "Floating", settings.fleetFloating, pointer, true);
    drawHidePathRow(settings.hidePathBehindShips, pointer);
    if (settingSaveFailed)
        label("Could not save this setting for next time.", 480, 364, 16, palette::warning, true);
    if (mapCanBeSaved(match)) {
        button(saveMapButton, saveMapText(match.mapSaveState), false, pointer, match.mapSaveState != 1);
        button(shareMapButton, "Share map", false, pointer, true);
        button(doneBeside, "Done", true, pointer, true);
    } else {
        button(doneAlone, "Done", true, pointer, true);
    }
}

bool clickOptions(const OptionsTarget& target, Vector2 point) {
    using namespace options_panel;
    Match& match = target.match;
    MenusUi& menus = target.menus;
    const bool saveRow = mapCanBeSaved(match);
    if (saveRow && hit(point, saveMapButton)) {
        if (match.mapSaveState != 1) match.mapSaveState = saveMap(*match.map) ? 1 : 2;
        return false;
    }
    if (saveRow && hit(point, shareMapButton)) {
        menus.mapToShare = *match.map;
        return true;
    }
    if (hit(point, saveRow ? doneBeside : doneAlone)) {
        return true;
    }
    bool saved;
    if (hit(point, sliderChoice) || hit(point, presetChoice))
        saved = chooseFleetPresetButtons(target.settings, target.playView, hit(point, presetChoice));
    else if (hit(point, bottomBarChoice) || hit(point, floatingChoice))
        saved = chooseFleetFloating(target.settings, match, target.playView, target.view, hit(point, floatingChoice));
    else if (hit(point, hidePathRow))
        saved = toggleHidePathBehindShips(target.settings);
    else
        return false;
    menus.settingSaveFailed = !saved;
    return false;
}

}  // namespace vandrel
