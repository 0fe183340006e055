// The main menu: the hub from which matches start, the running match resumes, the options
// open and the program ends.
#pragma once

#include <raylib.h>

#include <cstdint>

#include "ui/panel_pass.h"

namespace vandrel {

namespace main_menu {
inline constexpr Rectangle customGame{315, 153, 330, 48};
inline constexpr Rectangle campaign{315, 211, 330, 48};
inline constexpr Rectangle online{315, 269, 330, 48};
inline constexpr Rectangle replays{315, 327, 330, 48};
inline constexpr Rectangle options{265, 414, 102, 44};
inline constexpr Rectangle backToGame{377, 414, 206, 44};
inline constexpr Rectangle exit{593, 414, 102, 44};
}  // namespace main_menu

enum class MainMenuChoice : int32_t {
    None = 0,
    CustomGame,
    Campaign,
    Online,
    Replays,
    Options,
    BackToGame,  // only offered while a match can be resumed
    Exit,
};

// The menu, drawn or answering a press. `picture` may be empty (id 0): the menu is drawn
// without it.
MainMenuChoice mainMenu(PanelPass& pass, const Texture2D& picture, bool canResume);
MainMenuChoice clickMainMenu(Vector2 point, bool canResume);

}  // namespace vandrel
