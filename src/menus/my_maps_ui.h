// The My Maps overlay of the set-up panel: the saved maps as cards, three to a page.
#pragma once

#include <raylib.h>

#include "menus/custom_setup.h"
#include "menus/setup_ui.h"
#include "ui/panel_pass.h"

namespace vandrel {

// Loads the saved maps and shows their first page.
void openMyMaps(SetupUi& ui);
// The overlay, drawn or answering a press.
SetupClick myMapsPanel(PanelPass& pass, CustomSetup& setup, SetupUi& ui);

}  // namespace vandrel
