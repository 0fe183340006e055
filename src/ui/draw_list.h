// A frame's drawing as plain data: the play screen computes its whole picture into a DrawList
// (layout, labels, effect geometry) and then hands it to raylib in one pass. Computing the
// list needs no window, so it can be measured and tested on its own.
#pragma once

#include <raylib.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/letterbox.h"

namespace vandrel {

enum class DrawOp : uint8_t {
    Circle,
    Gradient,   // radial gradient disc
    Ring,       // ring or ring sector, angles in degrees
    Line,
    Strip,      // joined thick polyline
    Triangle,
    Fan,        // first point is the centre
    Poly,       // regular polygon
    Rect,
    RectLines,
    VGradient,  // rectangle with a vertical gradient
    HGradient,  // rectangle with a horizontal gradient
    Sector,     // filled circle sector, angles in degrees
    Ellipse,
    Text,
    Texture,
    Push,       // translate, then rotate (degrees), then scale
    Pop,
    ClipOn,     // canvas rectangle
    ClipOff,
};

struct DrawCommand {
    DrawOp op = DrawOp::Circle;
    Color colour{};
    Color colour2{};
    Vector2 p{};
    Vector2 q{};
    Vector2 r{};
    float a = 0;
    float b = 0;
    float c = 0;
    float d = 0;
    int32_t first = 0;  // into points or the text buffer, or the texture index
    int32_t count = 0;  // points, or ring segments, or polygon sides
};

struct DrawList {
    std::vector<DrawCommand> commands;
    std::vector<Vector2> points;
    std::string textBuffer;  // texts, each ended by a NUL
    std::vector<Texture2D> textures;

    void clear();

    // The list's length, to take back what was added since.
    struct Mark {
        size_t commands = 0, points = 0, text = 0, textures = 0;
    };
    Mark mark() const { return {commands.size(), points.size(), textBuffer.size(), textures.size()}; }
    void rollBack(const Mark& mark);

    void circle(Vector2 centre, float radius, Color colour);
    void gradient(Vector2 centre, float radius, Color inner, Color outer);
    void ring(Vector2 centre, float inner, float outer, float startDeg, float endDeg, int32_t segments, Color colour);
    void line(Vector2 from, Vector2 to, float thick, Color colour);
    void strip(std::span<const Vector2> points, float thick, Color colour);
    void triangle(Vector2 a, Vector2 b, Vector2 c, Color colour);
    void fan(std::initializer_list<Vector2> points, Color colour);
    void poly(Vector2 centre, int32_t sides, float radius, float rotationDeg, Color colour);
    void rect(Rectangle rect, Color colour);
    void rectLines(Rectangle rect, float thick, Color colour);
    void verticalGradient(Rectangle rect, Color top, Color bottom);
    void horizontalGradient(Rectangle rect, Color left, Color right);
    void sector(Vector2 centre, float radius, float startDeg, float endDeg, int32_t segments, Color colour);
    void ellipse(Vector2 centre, float radiusX, float radiusY, Color colour);
    // Default font; `topLeft` is the top-left of the text.
    void text(std::string_view text, Vector2 topLeft, float size, Color colour, float spacing = 1);
    void texture(Texture2D texture, Rectangle source, Rectangle dest, Color tint);
    void push(Vector2 translate, float rotationDeg = 0, Vector2 scale = {1, 1});
    void pop();
    void clip(Rectangle canvasRect);
    void unclip();

    const char* textAt(const DrawCommand& command) const { return textBuffer.data() + command.first; }
};

// Issues the list's raylib calls; clipping rectangles are mapped through the letterbox.
void submitDrawList(const DrawList& list, const Letterbox& letterbox);

// Colour helpers: `at` multiplies the opacity, `tinted` multiplies every channel by a tint,
// `mix` blends linearly from a to b. Inline, as every piece of every ship is coloured so.
inline unsigned char colourChannel(float value) { return (unsigned char)(std::clamp(value, 0.0f, 255.0f) + 0.5f); }

inline Color at(Color colour, float opacity) {
    colour.a = colourChannel(float(colour.a) * std::clamp(opacity, 0.0f, 1.0f));
    return colour;
}

inline Color tinted(Color colour, Color tint) {
    if (tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) return colour;
    auto times = [](unsigned char a, unsigned char b) { return (unsigned char)((unsigned(a) * b + 127) / 255); };
    return {times(colour.r, tint.r), times(colour.g, tint.g), times(colour.b, tint.b), times(colour.a, tint.a)};
}

inline Color mix(Color a, Color b, float f) {
    auto blend = [f](unsigned char x, unsigned char y) { return colourChannel(float(x) + (float(y) - float(x)) * f); };
    return {blend(a.r, b.r), blend(a.g, b.g), blend(a.b, b.b), blend(a.a, b.a)};
}

}  // namespace vandrel
