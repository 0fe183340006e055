// The three display preferences of the play screen. They are stored as marker files in the
// data folder; the values here are the defaults of a fresh data folder.
#pragma once

namespace vandrel {

struct PlaySettings {
    bool fleetPresetButtons = false;   // preset buttons instead of the fleet slider
    bool fleetFloating = true;         // fleet controls float over the galaxy, no bottom bar
    bool hidePathBehindShips = false;  // fleet paths start at the fleet, not at the source
};

}  // namespace vandrel
