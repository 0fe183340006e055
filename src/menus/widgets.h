// The immediate-mode widget kit. Screens draw these every frame from their state, and their
// click handlers test the same rectangles again; the widgets themselves change no state.
// Coordinates are canvas units (960 x 540, y down).
#pragma once

#include <raylib.h>

#include <string>

namespace vandrel {

inline constexpr float kCanvasWidth = 960;
inline constexpr float kCanvasHeight = 540;

// Left and top edges are inside, right and bottom edges outside.
bool hit(Vector2 point, Rectangle rect);

// Default-font text with letter spacing 1; y is the top. When centred, x is the middle.
void label(const std::string& text, float x, float y, float size, Color colour, bool centred);

// The pointer only picks the hover colour; `enabled` only changes the look.
struct ButtonLook {
    Color fill;
    Color border;
    Color ink;
};
ButtonLook buttonLook(bool primary, bool hovered, bool enabled);
void button(Rectangle rect, const std::string& text, bool primary, Vector2 pointer, bool enabled);
void panel(Rectangle rect);
void stepper(Rectangle minus, Rectangle plus, int value, int min, int max, Vector2 pointer);
void slider(float x0, float x1, float y, float value, Color colour, bool dragging);

// Text shrunk to fit the rect's width (never grown past `size`), centred vertically.
void fittedText(const std::string& text, Rectangle rect, float size, Color colour, bool rightAligned);
// The font size fittedText uses, given the text's width when measured at `size`.
int fittedFontSize(float size, float rectWidth, float measuredWidth);

void starfield(int y0, int y1);
// What a horizontal gradient from clear to opaque background over columns x0..x1 of
// starfield(y0, y1) shows: the band fading into the background, and its stars with it. Drawn
// in opaque colours instead of blended, since blending a colour so close to the one below
// it rounds each channel up and down from pixel to pixel, which shows as stripes.
void fadeStarfield(int x0, int x1, int y0, int y1);
void dim(float alpha);

}  // namespace vandrel
