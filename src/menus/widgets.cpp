/*
 * Draws the shared menu look with raylib: boxes, buttons, steppers, sliders, text and the star
 * band. Larger widgets build on smaller ones: a stepper is two buttons and a label, and a button
 * takes its colours from buttonLook. Text is measured and drawn with the same font and spacing, so
 * alignment matches what appears.
 */
#include "menus/widgets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "menus/palette.h"

namespace vandrel {

namespace {

constexpr float kSpacing = 1;

constexpr int kStars = 180;

struct Star {
    int x, y;
    float radius, alpha;
};

// Places star i by arithmetic alone, so starfield and fadeStarfield get identical stars on every
// frame without storing them. With y0 = 0 and y1 = 100, star 1 lands at x = 2847 % 960 = 927 and y
// = 1 + 3615 % 97 = 27. The span is held at 1 or more because a modulo by zero is undefined.
Star starOf(int i, int y0, int y1) {
    int span = std::max(1, y1 - y0 - 3);
    return {(i * (i * 37 + 2791) + 19) % 960, y0 + 1 + (i * (i * 13 + 3571) + 31) % span, i % 8 == 0 ? 1.4f : 0.8f,
            i % 4 == 0 ? 0.48f : 0.23f};
}

// The colour f of the way from a to b, opaque.
Color mixed(Color a, Color b, float f) {
    // Rounds to the nearest level instead of truncating: from 10 to 20 at f = 0.25 is 12.5, which
    // gives 13. f must stay within 0..1 for the result to fit a byte.
    auto channel = [f](unsigned char from, unsigned char to) {
        return (unsigned char)std::lround(float(from) + (float(to) - float(from)) * f);
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

float textWidth(const std::string& text, float size) {
    return MeasureTextEx(GetFontDefault(), text.c_str(), size, kSpacing).x;
}

void drawText(const std::string& text, float left, float top, float size, Color colour) {
    DrawTextEx(GetFontDefault(), text.c_str(), {left, top}, size, kSpacing, colour);
}

}  // namespace

bool hit(Vector2 point, Rectangle rect) { return CheckCollisionPointRec(point, rect); }

void label(const std::string& text, float x, float y, float size, Color colour, bool centred) {
    float left = centred ? x - textWidth(text, size) / 2 : x;
    drawText(text, left, y, size, colour);
}

ButtonLook buttonLook(bool primary, bool hovered, bool enabled) {
    ButtonLook look;
    // Primary wins over both hover and disabled, so a disabled primary button keeps its accent
    // fill and only its ink dims.
    look.fill = primary ? palette::accent : enabled && hovered ? palette::line : palette::panel;
    look.border = primary ? palette::text : palette::line;
    look.ink = !enabled ? palette::dimText : primary ? palette::background : palette::text;
    return look;
}

void button(Rectangle rect, const std::string& text, bool primary, Vector2 pointer, bool enabled) {
    ButtonLook look = buttonLook(primary, hit(pointer, rect), enabled);
    DrawRectangleRec(rect, look.fill);
    DrawRectangleLinesEx(rect, 1, look.border);
    label(text, rect.x + rect.width / 2, rect.y + (rect.height - 20) / 2, 20, look.ink, true);
}

void panel(Rectangle rect) {
    DrawRectangleRec(rect, palette::panel);
    DrawRectangleLinesEx(rect, 1, palette::line);
}

void stepper(Rectangle minus, Rectangle plus, int value, int min, int max, Vector2 pointer) {
    // At a limit the button is only drawn as disabled; the click handler has to enforce min and
    // max itself.
    button(minus, "-", false, pointer, min < value);
    button(plus, "+", false, pointer, value < max);
    // Halfway between the right edge of minus and the left edge of plus.
    float middle = (minus.x + minus.width + plus.x) / 2;
    label(std::to_string(value), middle, minus.y + 10, 24, palette::text, true);
}

void slider(float x0, float x1, float y, float value, Color colour, bool dragging) {
    DrawLineEx({x0, y}, {x1, y}, 6, palette::line);
    // value is a percentage: 25 on a track from 100 to 300 puts the knob at 150.
    float knobX = x0 + (x1 - x0) * value / 100;
    if (value > 0) DrawLineEx({x0, y}, {knobX, y}, 6, colour);
    DrawCircleV({knobX, y}, dragging ? 12 : 10, colour);
    DrawCircleV({knobX, y}, 4, palette::background);
}

int fittedFontSize(float size, float rectWidth, float measuredWidth) {
    // Width is taken as proportional to size: text 150 wide at size 24 in a 100 wide rect gets 16.
    // The floor of 1 on the measured width keeps empty text from dividing by zero.
    float fitted = std::floor(rectWidth * size / std::max(1.0f, measuredWidth));
    return int(std::min(size, fitted));
}

void fittedText(const std::string& text, Rectangle rect, float size, Color colour, bool rightAligned) {
    float fitted = float(fittedFontSize(size, rect.width, textWidth(text, size)));
    float top = rect.y + (rect.height - fitted) / 2;
    // Measured again at the fitted size, since the width at the requested size would misplace the
    // right edge.
    float left = rightAligned ? rect.x + rect.width - textWidth(text, fitted) : rect.x;
    drawText(text, left, top, fitted, colour);
}

void starfield(int y0, int y1) {
    DrawRectangleGradientV(0, y0, int(kCanvasWidth), y1 - y0, palette::bandTop, palette::background);
    for (int i = 0; i < kStars; ++i) {
        Star star = starOf(i, y0, y1);
        DrawCircle(star.x, star.y, star.radius, Fade(palette::starlight, star.alpha));
    }
}

void fadeStarfield(int x0, int x1, int y0, int y1) {
    if (x1 <= x0 || y1 <= y0) return;
    // One canvas row at a time, from the band's colour at the row's middle: the band changes
    // by less than a level from row to row.
    for (int y = y0; y < y1; ++y) {
        float f = (float(y - y0) + 0.5f) / float(y1 - y0);
        DrawRectangleGradientH(x0, y, x1 - x0, 1, mixed(palette::bandTop, palette::background, f), palette::background);
    }
    for (int i = 0; i < kStars; ++i) {
        Star star = starOf(i, y0, y1);
        if (star.x < x0 || star.x >= x1) continue;
        // Falls from 1 at x0 towards 0 at x1, like the band behind: with columns 400..600, a star
        // at 450 keeps 0.75 of its alpha.
        float kept = 1 - float(star.x - x0) / float(x1 - x0);
        DrawCircle(star.x, star.y, star.radius, Fade(palette::starlight, star.alpha * kept));
    }
}

void dim(float alpha) {
    DrawRectangle(0, 0, int(kCanvasWidth), int(kCanvasHeight), Fade(palette::background, alpha));
}

}  // namespace vandrel
