// One pass over a screen's panel function: the drawing pass emits the panel's widgets into a
// DrawList, the pointer picking the hover looks; the press pass finds what a press at its
// point does. Both passes run the same function, so what is drawn is what is pressed. In the
// press pass the first enabled button under the point takes the press and every later one
// stays quiet.
#pragma once

#include <raylib.h>

#include <string_view>

#include "ui/draw_list.h"
#include "ui/list_widgets.h"

namespace vandrel {

struct PanelPass {
    DrawList* list = nullptr;  // the drawing pass's list; none in the press pass
    Vector2 point{};           // the pointer while drawing, the press point otherwise
    bool taken = false;        // the press pass: a widget took the press

    static PanelPass drawing(DrawList& list, Vector2 pointer) { return {&list, pointer, false}; }
    static PanelPass pressing(Vector2 point) { return {nullptr, point, false}; }

    bool isDrawing() const { return list != nullptr; }
    bool over(Rectangle rect) const;
    // The press pass: the press falls in the rect and nothing took it yet; takes it.
    bool pressed(Rectangle rect);

    // Drawn in the drawing pass; true in the press pass when it takes the press.
    bool button(Rectangle rect, std::string_view caption, bool primary, bool enabled = true);
    // "-" and "+" around the value: -1 or +1 in the press pass when one of them takes it.
    int stepper(Rectangle minus, Rectangle plus, int value, int min, int max);

    // Drawn in the drawing pass only.
    void text(std::string_view text, float x, float y, float size, Color colour, bool centred = false);
    void fittedText(std::string_view text, Rectangle rect, float size, Color colour, bool rightAligned = false);
    void panel(Rectangle rect);
    void rect(Rectangle rect, Color colour);
    void dim(float alpha);
};

}  // namespace vandrel
