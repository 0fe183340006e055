#include "ui/widgets.h"

#include <gtest/gtest.h>

#include <cmath>

#include "colour_eq.h"
#include "ui/palette.h"
#include "ui/seat_colour.h"

namespace vandrel {
namespace {

TEST(Hit, LeftAndTopEdgesAreInsideRightAndBottomOutside) {
    const Rectangle rect{100, 50, 40, 20};
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{100, 50}, true},      {{139.9f, 69.9f}, true}, {{120, 60}, true},
        {{140, 60}, false},     {{120, 70}, false},      {{99.9f, 60}, false},
        {{120, 49.9f}, false},  {{140, 70}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hit(c.point, rect), c.inside) << c.point.x << ", " << c.point.y;
    }
}

TEST(FittedText, ShrinksOnlyWhenTheTextIsWiderThanTheRect) {
    struct Case {
        float size, rectWidth, measured;
        int expected;
    };
    const Case cases[] = {
        {22, 200, 0, 22},     // empty text: the requested size
        {22, 200, 150, 22},   // narrower than the rect
        {22, 200, 200, 22},   // exactly as wide
        {22, 200, 400, 11},   // twice as wide: half the size
        {20, 100, 300, 6},    // 6.67 is cut to 6
        {18, 43, 0.5f, 18},   // tiny widths count as 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fittedFontSize(c.size, c.rectWidth, c.measured), c.expected)
            << c.size << " in " << c.rectWidth << " measured " << c.measured;
    }
}

TEST(SeatColour, FixedSeatsAndComputedHigherSeats) {
    const Color expected[] = {
        {157, 175, 205, 255}, {95, 224, 210, 255}, {255, 155, 115, 255}, {186, 145, 255, 255},
        {130, 205, 106, 255}, {255, 128, 179, 255}, {100, 174, 255, 255},
    };
    for (int seat = 0; seat < 7; ++seat) EXPECT_EQ(seatColour(seat), expected[seat]) << seat;
    // Seat 7: hue 962.556 - 720 = 242.556, saturation 0.67, value 0.95.
    EXPECT_EQ(seatColour(7), ColorFromHSV(242.556f, 0.67f, 0.95f));
    // The same colour worked out by hand: about (87, 80, 242).
    Color seven = seatColour(7);
    EXPECT_NEAR(seven.r, 87, 1);
    EXPECT_NEAR(seven.g, 80, 1);
    EXPECT_NEAR(seven.b, 242, 1);
    EXPECT_EQ(seatColour(8), ColorFromHSV(20.064f, 0.79f, 0.95f));
    EXPECT_EQ(seatColour(59), ColorFromHSV(192.972f, 0.79f, 0.95f));
    // The rule has its own conversion (the server draws with it too); it must give the drawing
    // library's bytes for every seat a text form carries.
    for (int seat = 7; seat < 60; ++seat) {
        const float hue = float(std::fmod(double(seat) * 137.508, 360.0));
        const float saturation = float(0.55 + double(seat % 3) * 0.12);
        EXPECT_EQ(seatColour(seat), ColorFromHSV(hue, saturation, 0.95f)) << seat;
    }
}

TEST(Button, LookFollowsPrimaryHoverAndEnabled) {
    struct Case {
        bool primary, hovered, enabled;
        Color fill, ink;
    };
    const Case cases[] = {
        {true, false, true, palette::accent, palette::background},
        {true, true, true, palette::accent, palette::background},
        {false, false, true, palette::panel, palette::text},
        {false, true, true, palette::line, palette::text},
        // A disabled button under the pointer keeps the panel fill and dim text.
        {false, true, false, palette::panel, palette::dimText},
        {true, false, false, palette::accent, palette::dimText},
    };
    for (const Case& c : cases) {
        ButtonLook look = buttonLook(c.primary, c.hovered, c.enabled);
        SCOPED_TRACE(testing::Message() << c.primary << c.hovered << c.enabled);
        EXPECT_EQ(look.fill, c.fill);
        EXPECT_EQ(look.ink, c.ink);
        EXPECT_EQ(look.border, c.primary ? palette::text : palette::line);
    }
}

}  // namespace
}  // namespace vandrel
