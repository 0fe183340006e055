// The Options panel over any screen: the play screen's three settings and, while a match
// built from a map is being played, saving (and later sharing) that map.
#pragma once

#include <raylib.h>

#include "menus/menus_ui.h"
#include "play/galaxy_view.h"
#include "play/play_view.h"
#include "storage/settings.h"
#include "ui/panel_pass.h"

namespace vandrel {

namespace options_panel {
inline constexpr Rectangle box{244, 73, 472, 384};
inline constexpr Rectangle sliderChoice{279, 174, 195, 46};
inline constexpr Rectangle presetChoice{486, 174, 195, 46};
inline constexpr Rectangle bottomBarChoice{279, 259, 195, 46};
inline constexpr Rectangle floatingChoice{486, 259, 195, 46};
inline constexpr Rectangle hidePathRow{279, 315, 402, 44};
inline constexpr Rectangle saveMapButton{262, 388, 136, 46};
inline constexpr Rectangle shareMapButton{412, 388, 136, 46};
inline constexpr Rectangle doneBeside{562, 388, 136, 46};  // beside "Save map" and "Share map"
inline constexpr Rectangle doneAlone{390, 388, 180, 46};
}  // namespace options_panel

// The running match may be saved and shared: one played from the menus on a map, not a
// campaign level and not an online match.
bool mapCanBeSaved(const Match& match, AppScreen screen);

// Everything a click on the panel may change.
struct OptionsTarget {
    PlaySettings& settings;
    Match& match;
    PlayView& playView;
    GalaxyView& view;
    MenusUi& menus;
    AppScreen appScreen;  // what lies under the panel
};
// The panel, drawn or answering a press; true when the press closes the panel ("Done", or
// "Share map", which hands the map on).
bool optionsPanel(PanelPass& pass, const OptionsTarget& target);
bool clickOptions(const OptionsTarget& target, Vector2 point);

}  // namespace vandrel
