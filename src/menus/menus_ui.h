// The menus' own state, owned by the run loop for the whole run: the three set-up records,
// the set-up panel's transient state and the update notice.
#pragma once

#include <optional>
#include <string>

#include "menus/custom_setup.h"
#include "menus/setup_ui.h"

namespace vandrel {

struct MenusUi {
    CustomSetup menuSetup;                      // the "Custom Game" screen
    CustomSetup replaySetup;                    // "Play again?": the last started set-up
    CustomSetup roomSetup = roomSetupDefaults();  // the online room form
    SetupUi setupUi;
    std::string pendingVersion;      // a newer version announced by the server; empty: none
    bool settingSaveFailed = false;  // the last setting change could not be stored
    bool pointerDown = false;        // between a press and its release, for the planet hold
    std::optional<MapSpec> mapToShare;  // "Share map" was pressed: the friends screen opens with it
};

}  // namespace vandrel
