/*
 * Holds the hit test, button colours and font fitting that the list widgets and the panel pass
 * share.
 */
#include "ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "ui/palette.h"

namespace vandrel {

bool hit(Vector2 point, Rectangle rect) { return CheckCollisionPointRec(point, rect); }

ButtonLook buttonLook(bool primary, bool hovered, bool enabled) {
    ButtonLook look;
    // Primary wins over hover, and hover shows only on an enabled button.
    look.fill = primary ? palette::accent : enabled && hovered ? palette::line : palette::panel;
    look.border = primary ? palette::text : palette::line;
    look.ink = !enabled ? palette::dimText : primary ? palette::background : palette::text;
    return look;
}

int fittedFontSize(float size, float rectWidth, float measuredWidth) {
    // Scales by the ratio of widths and rounds down: size 20, measured 150 wide for a rect of 100,
    // gives 13. The max avoids dividing by zero for empty text.
    float fitted = std::floor(rectWidth * size / std::max(1.0f, measuredWidth));
    return int(std::min(size, fitted));
}

}  // namespace vandrel
