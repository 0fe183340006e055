/*
 * Records drawing calls as plain commands and later replays them through raylib in the order they
 * were added. The recording methods append one command each and reuse its few general fields, so
 * what a, b, p or q means depends on the op, and submitDrawList must read the fields just as the
 * recording method filled them. Points, texts and textures lie in side arrays that a command
 * refers to by index, which stays good when those arrays grow. Replaying leaves the list
 * unchanged; clear or rollBack shortens it.
 */
#include "ui/draw_list.h"

#include <rlgl.h>

#include <algorithm>
#include <cmath>

namespace vandrel {

namespace {

// Twice the signed area of the triangle o, a, b. For (0,0), (1,0), (0,1) it is 1, which is
// clockwise on a canvas with y down.
float cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// raylib keeps only triangles wound counter-clockwise as seen on the canvas (y down), which
// is a negative cross product here.
void drawTriangleEitherWay(Vector2 a, Vector2 b, Vector2 c, Color colour) {
    // Swapping two corners turns the winding round without changing the shape.
    if (cross(a, b, c) > 0) std::swap(b, c);
    DrawTriangle(a, b, c, colour);
}

// The winding is judged from the first triangle alone, so the points must run the same way round
// throughout. The early return also keeps points[2] from being read when it isn't there.
void drawFanEitherWay(const Vector2* points, int32_t count, Color colour) {
    if (count < 3) return;
    if (cross(points[0], points[1], points[2]) <= 0) {
        DrawTriangleFan(points, count, colour);
        return;
    }
    std::vector<Vector2> reversed(points, points + count);
    // The centre has to stay first, so only the rim is reversed: centre, 1, 2, 3 becomes centre,
    // 3, 2, 1. This is done on a copy because the list's points are const here.
    std::reverse(reversed.begin() + 1, reversed.end());
    DrawTriangleFan(reversed.data(), count, colour);
}

}  // namespace

// The vectors keep their capacity, so a list that is cleared and refilled can reuse its memory.
void DrawList::clear() {
    commands.clear();
    points.clear();
    textBuffer.clear();
    textures.clear();
}

// All four arrays go back together, so the remaining commands still find their data. The mark must
// come from this list and must not be longer than it is now, or resize would add default commands
// instead of removing some.
void DrawList::rollBack(const Mark& m) {
    commands.resize(m.commands);
    points.resize(m.points);
    textBuffer.resize(m.text);
    textures.resize(m.textures);
}

void DrawList::circle(Vector2 centre, float radius, Color colour) {
    // The reference holds only until the next command is appended, so the fields are filled at
    // once; those an op does not use keep their defaults.
    DrawCommand& c = commands.emplace_back();
    c.op = DrawOp::Circle;
    c.p = centre;
    c.a = radius;
    c.colour = colour;
}

void DrawList::gradient(Vector2 centre, float radius, Color inner, Color outer) {
    DrawCommand& c = commands.emplace_back();
    c.op = DrawOp::Gradient;
    c.p = centre;
    c.a = radius;
    c.colour = inner;
    c.colour2 = outer;
}

void DrawList::ring(Vector2 centre, float inner, float outer, float startDeg, float endDeg, int32_t segments,
                    Color colour) {
    DrawCommand& c = commands.emplace_back();
    c.op = DrawOp::Ring;
    c.p = centre;
    c.a = inner;
    c.b = outer;
    c.c = startDeg;
    c.d = endDeg;
    c.count = segments;
    c.colour = colour;
}

void DrawList::line(Vector2 from, Vector2 to, float thick, Color colour) {
    DrawCommand& c = commands.emplace_back();
    c.op = DrawOp::Line;
    c.p = from;
    c.q = to;
    c.a = thick;
    c.colour = colour;
}

void DrawList::strip(std::span<const Vector2> stripPoints, float thick, Color colour) {
    // One point makes no line, so no command is recorded.
    if (stripPoints.size() < 2) return;
    DrawCommand& c = commands.emplace_back();
    c.op = DrawOp::Strip;
    // Taken before the points are appended: with 10 already stored, a strip of 4 gets first 10 and
    // count 4. stripPoints must not view the points array itself, as a vector can't insert a range
    // of its own elements.
    c.first = int32_t(points.size());
    c.count = int32_t(stripPoints.size());
    c.a = thick;
    c.colour = colour;
    points.insert(points.end(), stripPoints.begin(), stripPoints.end());
}

void DrawList::triangle(Vector2 a, Vector2 b, Vector2 c3, Color colour) {
    DrawCommand& c = commands.emplace_back();
    c.op = DrawOp::Triangle;
    c.p = a;
    c.q = b;
    c.r = c3;
    c.colour = colour;
}

// Any number of points is recorded; a fan with fewer than 3 is dropped when the list is submitted.
void DrawList::fan(std::initializer_list<Vector2> fanPoints, Color colour) {
    DrawCommand& c = commands.emplace_back();
    c.op = DrawOp::Fan;
    c.first = int32_t(points.size());
    c.count = int32_t(fanPoints.size());
    c.colour = colour;
    points.insert(points.end(), fanPoints.begin(), fanPoints.end());
}

void DrawList::poly(Vector2 centre, int32_t sides, float radius, float rotationDeg, Color colour) {
    DrawCommand& c = commands.emplace_back();
    c.op = DrawOp::Poly;
    c.p = centre;
    c.count = sides;
    c.a = radius;
    c.b = rotationDeg;
    c.colour = colour;
}

namespace {

// A command over a rectangle: its corner in p, its size in q.
DrawCommand& rectCommand(std::vector<DrawCommand>& commands, DrawOp op, Rectangle rect) {
    DrawCommand& c = commands.emplace_back();
    c.op = op;
    c.p = {rect.x, rect.y};
    c.q = {rect.width, rect.height};
    return c;
}

}  // namespace

void DrawList::rect(Rectangle rect, Color colour) {
    DrawCommand& c = rectCommand(commands, DrawOp::Rect, rect);
    c.colour = colour;
}

void DrawList::rectLines(Rectangle rect, float thick, Color colour) {
    DrawCommand& c = rectCommand(commands, DrawOp::RectLines, rect);
    c.a = thick;
    c.colour = colour;
}

void DrawList::verticalGradient(Rectangle rect, Color top, Color bottom) {
    DrawCommand& c = rectCommand(commands, DrawOp::VGradient, rect);
    c.colour = top;
    c.colour2 = bottom;
}

void DrawList::horizontalGradient(Rectangle rect, Color left, Color right) {
    DrawCommand& c = rectCommand(commands, DrawOp::HGradient, rect);
    c.colour = left;
    c.colour2 = right;
}

// The angles go in c and d, as for a ring, and b stays unused.
void DrawList::sector(Vector2 centre, float radius, float startDeg, float endDeg, int32_t segments, Color colour) {
    DrawCommand& c = commands.emplace_back();
    c.op = DrawOp::Sector;
    c.p = centre;
    c.a = radius;
    c.c = startDeg;
    c.d = endDeg;
    c.count = segments;
    c.colour = colour;
}

void DrawList::ellipse(Vector2 centre, float radiusX, float radiusY, Color colour) {
    DrawCommand& c = commands.emplace_back();
    c.op = DrawOp::Ellipse;
    c.p = centre;
    c.a = radiusX;
    c.b = radiusY;
    c.colour = colour;
}

void DrawList::text(std::string_view content, Vector2 topLeft, float size, Color colour, float spacing) {
    DrawCommand& c = commands.emplace_back();
    c.op = DrawOp::Text;
    // The offset where this text begins. In an empty buffer "Hi" gets 0, and the next text gets 3,
    // after the two letters and the NUL that lets raylib read it as a C string.
    c.first = int32_t(textBuffer.size());
    c.p = topLeft;
    c.a = size;
    c.b = spacing;
    c.colour = colour;
    textBuffer.append(content);
    textBuffer.push_back('\0');
}

// The source takes p and q, and the destination's corner takes r, which leaves a and b for its
// size. Only the texture's handle is stored, so the picture must stay loaded until the list has
// been submitted.
void DrawList::texture(Texture2D picture, Rectangle source, Rectangle dest, Color tint) {
    DrawCommand& c = commands.emplace_back();
    c.op = DrawOp::Texture;
    c.first = int32_t(textures.size());
    c.p = {source.x, source.y};
    c.q = {source.width, source.height};
    c.r = {dest.x, dest.y};
    c.a = dest.width;
    c.b = dest.height;
    c.colour = tint;
    textures.push_back(picture);
}

// Needs a matching pop later in the list, since both are passed on to raylib's matrix stack one
// for one.
void DrawList::push(Vector2 translate, float rotationDeg, Vector2 scale) {
    DrawCommand& c = commands.emplace_back();
    c.op = DrawOp::Push;
    c.p = translate;
    c.a = rotationDeg;
    c.q = scale;
}

void DrawList::pop() { commands.emplace_back().op = DrawOp::Pop; }

void DrawList::clip(Rectangle canvasRect) {
    DrawCommand& c = commands.emplace_back();
    c.op = DrawOp::ClipOn;
    c.p = {canvasRect.x, canvasRect.y};
    c.q = {canvasRect.width, canvasRect.height};
}

void DrawList::unclip() { commands.emplace_back().op = DrawOp::ClipOff; }

// Needs raylib's window and an open drawing pass, unlike the recording methods.
void submitDrawList(const DrawList& list, const Letterbox& letterbox) {
    const Font font = GetFontDefault();
    for (const DrawCommand& c : list.commands) {
        switch (c.op) {
            case DrawOp::Circle: DrawCircleV(c.p, c.a, c.colour); break;
            case DrawOp::Gradient: DrawCircleGradient(c.p, c.a, c.colour, c.colour2); break;
            case DrawOp::Ring: DrawRing(c.p, c.a, c.b, c.c, c.d, c.count, c.colour); break;
            case DrawOp::Line: DrawLineEx(c.p, c.q, c.a, c.colour); break;
            case DrawOp::Strip: DrawSplineLinear(list.points.data() + c.first, c.count, c.a, c.colour); break;
            case DrawOp::Triangle: drawTriangleEitherWay(c.p, c.q, c.r, c.colour); break;
            case DrawOp::Fan: drawFanEitherWay(list.points.data() + c.first, c.count, c.colour); break;
            case DrawOp::Poly: DrawPoly(c.p, c.count, c.a, c.b, c.colour); break;
            case DrawOp::Rect: DrawRectangleRec({c.p.x, c.p.y, c.q.x, c.q.y}, c.colour); break;
            case DrawOp::RectLines: DrawRectangleLinesEx({c.p.x, c.p.y, c.q.x, c.q.y}, c.a, c.colour); break;
            case DrawOp::VGradient:
                // The corner colours run from the top left down and round: top left, bottom left,
                // bottom right, top right. The top colour is therefore first and last here, while
                // the horizontal gradient gives the left colour to the first two.
                DrawRectangleGradientEx({c.p.x, c.p.y, c.q.x, c.q.y}, c.colour, c.colour2, c.colour2, c.colour);
                break;
            case DrawOp::HGradient:
                DrawRectangleGradientEx({c.p.x, c.p.y, c.q.x, c.q.y}, c.colour, c.colour, c.colour2, c.colour2);
                break;
            case DrawOp::Sector: DrawCircleSector(c.p, c.a, c.c, c.d, c.count, c.colour); break;
            case DrawOp::Ellipse: DrawEllipseV(c.p, c.a, c.b, c.colour); break;
            case DrawOp::Text: DrawTextEx(font, list.textAt(c), c.p, c.a, c.b, c.colour); break;
            case DrawOp::Texture:
                DrawTexturePro(list.textures[size_t(c.first)], {c.p.x, c.p.y, c.q.x, c.q.y}, {c.r.x, c.r.y, c.a, c.b},
                               {0, 0}, 0, c.colour);
                break;
            case DrawOp::Push:
                // The calls compose so that a point is scaled first, then rotated, then moved.
                // With scale 2, 90 degrees and a move of (100, 50), the point (1, 0) becomes (2,
                // 0), then (0, 2), then (100, 52).
                rlPushMatrix();
                rlTranslatef(c.p.x, c.p.y, 0);
                if (c.a != 0) rlRotatef(c.a, 0, 0, 1);
                rlScalef(c.q.x, c.q.y, 1);
                break;
            case DrawOp::Pop: rlPopMatrix(); break;
            case DrawOp::ClipOn: {
                // The scissor works in window pixels and ignores the matrix stack, so the
                // letterbox is applied by hand. With scale 1.5 and offsetX 40, a clip at x 100 and
                // 200 wide starts at 190 and is 300 wide.
                float s = letterbox.scale;
                BeginScissorMode(int(std::lround(c.p.x * s + letterbox.offsetX)),
                                 int(std::lround(c.p.y * s + letterbox.offsetY)), int(std::lround(c.q.x * s)),
                                 int(std::lround(c.q.y * s)));
                break;
            }
            // Scissors don't nest: a second ClipOn replaces the first, and this turns clipping off
            // altogether.
            case DrawOp::ClipOff: EndScissorMode(); break;
        }
    }
}

}  // namespace vandrel
