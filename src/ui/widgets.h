// What every screen's widgets share: the canvas, hit tests and the looks of buttons and fitted
// text. Screens draw the widgets through their panel pass (ui/panel_pass.h) into a DrawList.
// Coordinates are canvas units (960 x 540, y down).
#pragma once

#include <raylib.h>

namespace vandrel {

inline constexpr float kCanvasWidth = 960;
inline constexpr float kCanvasHeight = 540;

// Left and top edges are inside, right and bottom edges outside.
bool hit(Vector2 point, Rectangle rect);

// The pointer only picks the hover colour; `enabled` only changes the look.
struct ButtonLook {
    Color fill;
    Color border;
    Color ink;
};
ButtonLook buttonLook(bool primary, bool hovered, bool enabled);

// The font size of text shrunk to fit a rect's width (never grown past `size`), given the
// text's width when measured at `size`.
int fittedFontSize(float size, float rectWidth, float measuredWidth);

}  // namespace vandrel
