// The My Maps overlay of the set-up panel: the saved maps as cards, three to a page.
#pragma once

#include <raylib.h>

#include "menus/custom_setup.h"
#include "menus/setup_ui.h"
#include "ui/draw_list.h"

namespace vandrel {

// Loads the saved maps and shows their first page.
void openMyMaps(SetupUi& ui);
void buildMyMaps(DrawList& list, const CustomSetup& setup, const SetupUi& ui, Vector2 pointer);
SetupClick clickMyMaps(CustomSetup& setup, SetupUi& ui, Vector2 point);

}  // namespace vandrel
