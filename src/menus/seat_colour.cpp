/*
 * Gives seats 0 to 6 fixed colours, negative seats the colour of seat 0, and higher seats a
 * computed hue.
 */
#include "menus/seat_colour.h"

#include <cmath>

namespace vandrel {

Color seatColour(int32_t seat) {
    static constexpr Color fixed[] = {
        {157, 175, 205, 255}, {95, 224, 210, 255}, {255, 155, 115, 255}, {186, 145, 255, 255},
        {130, 205, 106, 255}, {255, 128, 179, 255}, {100, 174, 255, 255},
    };
    if (seat < 0) return fixed[0];
    if (seat < 7) return fixed[seat];
    // Seat 7 gives 962.556, which wraps to a hue of 242.556; 7 % 3 is 1, so its saturation is
    // 0.67.
    double hue = std::fmod(double(seat) * 137.508, 360.0);
    double saturation = 0.55 + double(seat % 3) * 0.12;
    return ColorFromHSV(float(hue), float(saturation), 0.95f);
}

}  // namespace vandrel
