// The three display preferences of the play screen, kept as marker files in the data folder.
#pragma once

namespace vandrel {

// The values of a fresh data folder are the defaults.
struct PlaySettings {
    bool fleetPresetButtons = false;   // preset buttons instead of the fleet slider
    bool fleetFloating = true;         // fleet controls float over the galaxy, no bottom bar
    bool hidePathBehindShips = false;  // fleet paths start at the fleet, not at the source
};

enum class Setting : int { FleetButtons = 0, FleetBottomBar = 1, HidePathBehind = 2 };

// Reads the three markers; an unavailable data folder gives the defaults.
PlaySettings loadSettings();
// Makes the setting's marker exist (on) or not; false when that could not be done.
bool saveSetting(Setting which, bool on);

}  // namespace vandrel
