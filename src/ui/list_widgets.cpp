/*
 * Builds the widgets out of DrawList rectangles, lines, circles, gradients and text, emitting
 * fills before the borders and captions that go on them. Button looks and fitted font sizes come
 * from ui/widgets.h, and listStepper goes through listButton, which goes through listButtonFrame.
 * The two starfields share starOf, which computes a star from its index and the band alone, so
 * nothing has to be stored between frames.
 */
#include "ui/list_widgets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/caption_log.h"
#include "ui/palette.h"
#include "ui/widgets.h"
#include "ui/text_metrics.h"

namespace vandrel {

namespace {

constexpr int kStars = 180;

struct Star {
    int x, y;
    float radius, alpha;
};

// The products scatter the stars in a fixed pattern: star 1 over rows 0 to 540 lands at x = 2847 %
// 960 = 927 and y = 1 + 3615 % 537 = 394. Rows run from y0 + 1 to y1 - 3, which keeps the dots
// inside the band; the max avoids a remainder by zero or less when the band is very thin.
Star starOf(int i, int y0, int y1) {
    int span = std::max(1, y1 - y0 - 3);
    return {(i * (i * 37 + 2791) + 19) % 960, y0 + 1 + (i * (i * 13 + 3571) + 31) % span, i % 8 == 0 ? 1.4f : 0.8f,
            i % 4 == 0 ? 0.48f : 0.23f};
}

// The colour f of the way from a to b, opaque.
Color mixed(Color a, Color b, float f) {
    // Works in float because a channel may fall as well as rise: 45 to 29 at f = 0.5 gives 37.
    // With f from 0 to 1 the result stays between the two ends, so the cast cannot wrap.
    auto channel = [f](unsigned char from, unsigned char to) {
        return (unsigned char)std::lround(float(from) + (float(to) - float(from)) * f);
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}

Vector2 starCentre(const Star& star) { return {float(star.x), float(star.y)}; }

}  // namespace

// When centred, x is the middle of the text, otherwise its left edge; y is the top either way.
void listLabel(DrawList& list, std::string_view text, float x, float y, float size, Color colour, bool centred) {
    float left = centred ? x - textWidth(text, size) / 2 : x;
    list.text(text, {left, y}, size, colour);
}

void listFittedText(DrawList& list, std::string_view text, Rectangle rect, float size, Color colour,
                    bool rightAligned) {
    float fitted = float(fittedFontSize(size, rect.width, textWidth(text, size)));
    float top = rect.y + (rect.height - fitted) / 2;
    // Measured again at the fitted size, since the spacing between letters stays the same and the
    // width does not shrink in proportion.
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
    // Replaces the fill only; border and ink stay those of the active look, so the given colour
    // has to suit that ink.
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
    // At value == min the minus button is disabled, and at value == max the plus button is.
    listButton(list, minus, "-", {false, hit(pointer, minus), min < value});
    listButton(list, plus, "+", {false, hit(pointer, plus), value < max});
    float middle = (minus.x + minus.width + plus.x) / 2;
    listLabel(list, std::to_string(value), middle, minus.y + 10, 24, palette::text, true);
}

void listSlider(DrawList& list, float x0, float x1, float y, float value, Color colour, bool dragging) {
    list.line({x0, y}, {x1, y}, 6, palette::line);
    // The value is a percentage: 25 on a track from 100 to 300 puts the knob at 150. It is not
    // clamped, so a value outside 0 to 100 would put the knob off the track.
    float knobX = x0 + (x1 - x0) * value / 100;
    if (value > 0) list.line({x0, y}, {knobX, y}, 6, colour);
    list.circle({knobX, y}, dragging ? 12 : 10, colour);
    list.circle({knobX, y}, 4, palette::background);
}

void listStarfield(DrawList& list, int y0, int y1) {
    list.verticalGradient({0, float(y0), kCanvasWidth, float(y1 - y0)}, palette::bandTop, palette::background);
    for (int i = 0; i < kStars; ++i) {
        Star star = starOf(i, y0, y1);
        list.circle(starCentre(star), star.radius, Fade(palette::starlight, star.alpha));
    }
}

void listFadeStarfield(DrawList& list, int x0, int x1, int y0, int y1) {
    // An empty area draws nothing, which also keeps the divisions by the width and height below
    // from dividing by zero.
    if (x1 <= x0 || y1 <= y0) return;
    // One canvas row at a time, from the band's colour at the row's middle: the band changes
    // by less than a level from row to row.
    for (int y = y0; y < y1; ++y) {
        float f = (float(y - y0) + 0.5f) / float(y1 - y0);
        list.horizontalGradient({float(x0), float(y), float(x1 - x0), 1}, mixed(palette::bandTop, palette::background, f),
                                palette::background);
    }
    for (int i = 0; i < kStars; ++i) {
        // Uses the same y0 and y1 as listStarfield, because other bounds would move the stars.
        Star star = starOf(i, y0, y1);
        if (star.x < x0 || star.x >= x1) continue;
        // Falls from 1 at x0 towards 0 at x1: with columns 480 to 960, a star at 720 keeps half
        // its alpha.
        float kept = 1 - float(star.x - x0) / float(x1 - x0);
        list.circle(starCentre(star), star.radius, Fade(palette::starlight, star.alpha * kept));
    }
}

void listDim(DrawList& list, float alpha) {
    list.rect({0, 0, kCanvasWidth, kCanvasHeight}, Fade(palette::background, alpha));
}

}  // namespace vandrel
