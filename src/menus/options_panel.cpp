/*
 * Lays out the Options panel and applies its presses through one function, so a drawn button and
 * its press area share a rectangle. Setting changes go to the functions of setting_changes, whose
 * result decides whether the failure message shows. The lower row depends on `mapCanBeSaved`:
 * either "Done" alone, or saving and sharing beside it. The outcome of saving is kept in the match
 * and the outcome of storing a setting in `MenusUi`, so both outlast a single pass.
 */
#include "menus/options_panel.h"

#include <optional>

#include "ui/palette.h"
#include "menus/setting_changes.h"
#include "ui/widgets.h"
#include "storage/saved_maps.h"

namespace vandrel {

namespace {

// `mapSaveState` is 1 after a successful save and 2 after a failed one; other values give the
// plain caption.
const char* saveMapText(int32_t mapSaveState) {
    if (mapSaveState == 1) return "Saved";
    if (mapSaveState == 2) return "Retry save";
    return "Save map";
}

// Only draws. The press is tested separately in `optionsPanel` against the same `hidePathRow`, so
// the whole row reacts and not just the box.
void drawHidePathRow(DrawList& list, bool on, Vector2 pointer) {
    const Rectangle row = options_panel::hidePathRow;
    if (hit(pointer, row)) list.rect(row, palette::line);
    const Rectangle box{283, 325, 24, 24};
    list.rect(box, on ? palette::accent : palette::background);
    list.rectLines(box, 1, on ? palette::accent : palette::dimText);
    if (on) {
        // The two strokes of the tick meet at (293, 342), inside the box that spans 283 to 307
        // across and 325 to 349 down.
        list.line({288, 336}, {293, 342}, 3, palette::background);
        list.line({293, 342}, {303, 331}, 3, palette::background);
    }
    listLabel(list, "Hide path behind ships", 320, 327, 20, palette::text, false);
}

}  // namespace

// The `has_value` test also protects `optionsPanel`, which dereferences `match.map` once this has
// returned true.
bool mapCanBeSaved(const Match& match, AppScreen screen) {
    return screen == AppScreen::Playing && !match.serverDriven() && match.canResume &&
           match.map.has_value() && !match.isCampaign;
}

bool optionsPanel(PanelPass& pass, const OptionsTarget& target) {
    using namespace options_panel;
    PlaySettings& settings = target.settings;
    Match& match = target.match;
    MenusUi& menus = target.menus;
    const bool saveRow = mapCanBeSaved(match, target.appScreen);
    pass.dim(0.91f);
    pass.panel(box);
    pass.text("Options", 480, 89, 32, palette::text, true);
    pass.text("Fleet size control", 279, 145, 20, palette::dimText);
    // Stays empty when no setting was pressed, so an earlier failure message remains until another
    // setting change is tried.
    std::optional<bool> saved;
    // Read before the two buttons, so both show the same state even if the first one's press
    // changes the setting.
    const bool presets = settings.fleetPresetButtons;
    if (pass.button(sliderChoice, "Slider", !presets)) saved = chooseFleetPresetButtons(settings, target.playView, false);
    if (pass.button(presetChoice, "Preset buttons", presets))
        saved = chooseFleetPresetButtons(settings, target.playView, true);
    pass.text("Placement", 279, 230, 20, palette::dimText);
    const bool floating = settings.fleetFloating;
    if (pass.button(bottomBarChoice, "Bottom bar", !floating))
        saved = chooseFleetFloating(settings, match, target.playView, target.view, false);
    if (pass.button(floatingChoice, "Floating", floating))
        saved = chooseFleetFloating(settings, match, target.playView, target.view, true);
    if (DrawList* list = pass.list) drawHidePathRow(*list, settings.hidePathBehindShips, pass.point);
    if (pass.pressed(hidePathRow)) saved = toggleHidePathBehindShips(settings);
    if (saved) menus.settingSaveFailed = !*saved;
    if (menus.settingSaveFailed)
        pass.text("Could not save this setting for next time.", 480, 364, 16, palette::warning, true);
    // Leaves before the code below dereferences `match.map`, which may be empty when the row is
    // not shown.
    if (!saveRow) return pass.button(doneAlone, "Done", true);
    // The button is disabled only in state 1, so a failed save (state 2) can be tried again.
    if (pass.button(saveMapButton, saveMapText(match.mapSaveState), false, match.mapSaveState != 1))
        match.mapSaveState = saveMap(*match.map) ? 1 : 2;
    if (pass.button(shareMapButton, "Share map", false)) {
        // The map is copied into `MenusUi` for the friends screen, and returning true closes this
        // panel.
        menus.mapToShare = *match.map;
        return true;
    }
    return pass.button(doneBeside, "Done", true);
}

bool clickOptions(const OptionsTarget& target, Vector2 point) {
    PanelPass pass = PanelPass::pressing(point);
    return optionsPanel(pass, target);
}

}  // namespace vandrel
