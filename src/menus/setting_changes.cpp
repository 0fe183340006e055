/*
 * Applies each setting to the live `PlaySettings` first and then stores it, handing the storage
 * result back without undoing the change. Where the play screen depends on the setting, the fleet
 * share or the view is brought into line in the same call.
 */
#include "menus/setting_changes.h"

#include <cmath>

#include "play/hud_layout.h"
#include "play/panel_placement.h"

namespace vandrel {

double nearestPresetPercent(double percent) {
    double best = hud::presetPercents[0];
    // The strict comparison keeps the earlier entry on a tie, so "the smaller one" relies on the
    // presets being listed in ascending order.
    for (int32_t preset : hud::presetPercents)
        if (std::fabs(percent - preset) < std::fabs(percent - best)) best = preset;
    return best;
}

bool chooseFleetPresetButtons(PlaySettings& settings, PlayView& playView, bool presetButtons) {
    settings.fleetPresetButtons = presetButtons;
    const bool saved = saveSetting(Setting::FleetButtons, presetButtons);
    // Going back to the slider leaves the share as it is, since the slider is not limited to
    // presets.
    if (presetButtons) playView.fleetPercent = nearestPresetPercent(playView.fleetPercent);
    return saved;
}

bool chooseFleetFloating(PlaySettings& settings, const Match& match, PlayView& playView, GalaxyView& view,
                         bool floating) {
    settings.fleetFloating = floating;
    view.setPlacement(floating, match.state.planets, match.state.fields);
    // Stored inverted: the marker stands for the bottom bar, so choosing floating stores false.
    const bool saved = saveSetting(Setting::FleetBottomBar, !floating);
    // A panel the player has already moved keeps its place. The view gets its new placement before
    // it is used here.
    if (floating && !playView.panelMoved) placeFloatingPanel(match, playView, view);
    return saved;
}

bool toggleHidePathBehindShips(PlaySettings& settings) {
    settings.hidePathBehindShips = !settings.hidePathBehindShips;
    return saveSetting(Setting::HidePathBehind, settings.hidePathBehindShips);
}

}  // namespace vandrel
