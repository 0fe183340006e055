// The widget kit: each widget emitted into a DrawList, so every screen and the heads-up
// display are computed away from the GPU like the galaxy. Same rules as ui/widgets.h.
#pragma once

#include <raylib.h>

#include <string_view>

#include "ui/draw_list.h"

namespace vandrel {

void listLabel(DrawList& list, std::string_view text, float x, float y, float size, Color colour, bool centred);
// Text shrunk to fit the rect's width (never grown past `size`), centred vertically.
void listFittedText(DrawList& list, std::string_view text, Rectangle rect, float size, Color colour,
                    bool rightAligned);
// The same fitting, centred horizontally in the rect.
void listFittedCentred(DrawList& list, std::string_view text, Rectangle rect, float size, Color colour);
void listPanel(DrawList& list, Rectangle rect);
// A button frame in the common style, with an optional fill replacing the active fill.
struct ButtonState {
    bool active = false;
    bool hovered = false;
    bool enabled = true;
};
Color listButtonFrame(DrawList& list, Rectangle rect, ButtonState state, const Color* activeFill = nullptr);
void listButton(DrawList& list, Rectangle rect, std::string_view caption, ButtonState state,
                const Color* activeFill = nullptr);
// "-" and "+" buttons enabled while the value can move, the value between them.
void listStepper(DrawList& list, Rectangle minus, Rectangle plus, int value, int min, int max, Vector2 pointer);
void listSlider(DrawList& list, float x0, float x1, float y, float value, Color colour, bool dragging);

// The backdrop of stars over rows y0..y1 of the canvas.
void listStarfield(DrawList& list, int y0, int y1);
// What a horizontal gradient from clear to opaque background over columns x0..x1 of
// listStarfield(y0, y1) shows: the band fading into the background, and its stars with it.
// Drawn in opaque colours instead of blended, since blending a colour so close to the one
// below it rounds each channel up and down from pixel to pixel, which shows as stripes.
void listFadeStarfield(DrawList& list, int x0, int x1, int y0, int y1);
// The whole canvas darkened towards the background, under a panel.
void listDim(DrawList& list, float alpha);

}  // namespace vandrel
