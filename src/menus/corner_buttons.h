// The two round buttons in the top right corner of the menus and of a finished match: the
// friends screen and the pilot panel.
#pragma once

#include <raylib.h>

#include <cstdint>
#include <string>

#include "ui/panel_pass.h"

namespace vandrel {

namespace corner_buttons {
inline constexpr Rectangle friends{810, 10, 66, 52};
inline constexpr Rectangle pilot{883, 10, 59, 52};
}  // namespace corner_buttons

enum class CornerButton : int32_t { None = 0, Friends, Pilot };

// `badgeCount`: friend requests and received maps waiting; `pilotName` empty while unknown.
// Drawn, or answering a press: the button under the point, which takes it unless None.
CornerButton cornerButtons(PanelPass& pass, int32_t badgeCount, const std::string& pilotName);
CornerButton clickCornerButtons(Vector2 point);

}  // namespace vandrel
