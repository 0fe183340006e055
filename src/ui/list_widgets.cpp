#include "ui/list_widgets.h"

#include <string>

#include "ui/caption_log.h"
#include "ui/palette.h"
#include "ui/widgets.h"
#include "ui/text_metrics.h"

namespace vandrel {

void listLabel(DrawList& list, std::string_view text, float x, float y, float size, Color colour, bool centred) {
    float left = centred ? x - textWidth(text, size) / 2 : x;
    list.text(text, {left, y}, size, colour);
}

void listFittedText(DrawList& list, std::string_view text, Rectangle rect, float size, Color colour,
                    bool rightAligned) {
    float fitted = float(fittedFontSize(size, rect.width, textWidth(text, size)));
    float top = rect.y + (rect.height - fitted) / 2;
    float left = rightAligned ? rect.x + rect.width - textWidth(text, fitted) : rect.x;
    list.text(text, {left, top}, fitted, colour);
}

void listFittedCentred(DrawList& list, std::string_view text, Rectangle rect, float size, Color colour) {
    float fitted = float(fittedFontSize(size, rect.width, textWidth(text, size)));
    float left = rect.x + (rect.width - textWidth(text, fitted)) / 2;
    list.text(text, {left, rect.y + (rect.height - fitted) / 2}, fitted, colour);
}

void listPanel(DrawList& list, Rectangle rect) {
    list.rect(rect, palette::panel);
    list.rectLines(rect, 1, palette::line);
}

Color listButtonFrame(DrawList& list, Rectangle rect, ButtonState state, const Color* activeFill) {
    ButtonLook look = buttonLook(state.active, state.hovered, state.enabled);
    if (state.active && activeFill) look.fill = *activeFill;
    list.rect(rect, look.fill);
    list.rectLines(rect, 1, look.border);
    return look.ink;
}

void listButton(DrawList& list, Rectangle rect, std::string_view caption, ButtonState state, const Color* activeFill) {
    Color ink = listButtonFrame(list, rect, state, activeFill);
    noteCaption(caption, rect, state.enabled);
    listLabel(list, caption, rect.x + rect.width / 2, rect.y + (rect.height - 20) / 2, 20, ink, true);
}

void listStepper(DrawList& list, Rectangle minus, Rectangle plus, int value, int min, int max, Vector2 pointer) {
    listButton(list, minus, "-", {false, hit(pointer, minus), min < value});
    listButton(list, plus, "+", {false, hit(pointer, plus), value < max});
    float middle = (minus.x + minus.width + plus.x) / 2;
    listLabel(list, std::to_string(value), middle, minus.y + 10, 24, palette::text, true);
}

void listSlider(DrawList& list, float x0, float x1, float y, float value, Color colour, bool dragging) {
    list.line({x0, y}, {x1, y}, 6, palette::line);
    float knobX = x0 + (x1 - x0) * value / 100;
    if (value > 0) list.line({x0, y}, {knobX, y}, 6, colour);
    list.circle({knobX, y}, dragging ? 12 : 10, colour);
    list.circle({knobX, y}, 4, palette::background);
}

}  // namespace vandrel
