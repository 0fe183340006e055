#include "storage/settings.h"

#include "storage/data_folder.h"

namespace vandrel {

namespace {

const char* markerName(Setting which) {
    switch (which) {
        case Setting::FleetButtons: return "fleet-buttons";
        case Setting::FleetBottomBar: return "fleet-bottom-bar";
        case Setting::HidePathBehind: return "fleet-hide-path-behind";
    }
    return "";
}

// A marker counts only as a regular file: a folder or a link of that name reads as off.
bool markerOn(Setting which) { return isRegularFile(DataFolder::path(markerName(which))); }

}  // namespace

PlaySettings loadSettings() {
    PlaySettings settings;
    settings.fleetPresetButtons = markerOn(Setting::FleetButtons);
    settings.fleetFloating = !markerOn(Setting::FleetBottomBar);
    settings.hidePathBehindShips = markerOn(Setting::HidePathBehind);
    return settings;
}

bool saveSetting(Setting which, bool on) {
    auto path = DataFolder::path(markerName(which));
    if (path.empty()) return false;
    return on ? touchFile(path) : removeFile(path);
}

}  // namespace vandrel
