/*
 * Sends a widget call to the list widgets while drawing and to a hit test while pressing. Buttons
 * and steppers claim a press through pressed, and the taken flag is shared by the whole pass, so
 * the order of calls decides between overlapping widgets.
 */
#include "ui/panel_pass.h"

#include "ui/widgets.h"

namespace vandrel {

bool PanelPass::over(Rectangle rect) const { return hit(point, rect); }

bool PanelPass::pressed(Rectangle rect) {
    if (isDrawing() || taken || !over(rect)) return false;
    taken = true;
    return true;
}

bool PanelPass::button(Rectangle rect, std::string_view caption, bool primary, bool enabled) {
    if (isDrawing()) {
        listButton(*list, rect, caption, {primary, over(rect), enabled});
        return false;
    }
    // Enabled is tested first, so a disabled button leaves the press for a later widget under the
    // same point.
    return enabled && pressed(rect);
}

int PanelPass::stepper(Rectangle minus, Rectangle plus, int value, int min, int max) {
    if (isDrawing()) {
        listStepper(*list, minus, plus, value, min, max, point);
        return 0;
    }
    // The limits are the ones listStepper draws with, so a button that looks disabled does not
    // step the value.
    if (button(minus, "-", false, min < value)) return -1;
    if (button(plus, "+", false, value < max)) return 1;
    return 0;
}

void PanelPass::text(std::string_view text, float x, float y, float size, Color colour, bool centred) {
    if (isDrawing()) listLabel(*list, text, x, y, size, colour, centred);
}

void PanelPass::fittedText(std::string_view text, Rectangle rect, float size, Color colour, bool rightAligned) {
    if (isDrawing()) listFittedText(*list, text, rect, size, colour, rightAligned);
}

void PanelPass::panel(Rectangle rect) {
    if (isDrawing()) listPanel(*list, rect);
}

void PanelPass::rect(Rectangle rect, Color colour) {
    if (isDrawing()) list->rect(rect, colour);
}

void PanelPass::dim(float alpha) {
    if (isDrawing()) listDim(*list, alpha);
}

}  // namespace vandrel
