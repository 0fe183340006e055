#include "mapgen/seat_rgb.h"

#include <algorithm>
#include <cmath>

namespace vandrel {

namespace {

// One channel of the hue/saturation/value conversion the game's drawing library uses, in
// single precision so both give the same bytes.
uint8_t hsvChannel(float offset, float hue, float saturation, float value) {
    float k = std::fmod(offset + hue / 60.0f, 6.0f);
    k = std::clamp(std::min(4.0f - k, k), 0.0f, 1.0f);
    return uint8_t((value - value * saturation * k) * 255.0f);
}

}  // namespace

SeatRgb seatRgb(int32_t seat) {
    static constexpr SeatRgb fixed[] = {
        {157, 175, 205}, {95, 224, 210}, {255, 155, 115}, {186, 145, 255},
        {130, 205, 106}, {255, 128, 179}, {100, 174, 255},
    };
    if (seat < 0) return fixed[0];
    if (seat < 7) return fixed[seat];
    const float hue = float(std::fmod(double(seat) * 137.508, 360.0));
    const float saturation = float(0.55 + double(seat % 3) * 0.12);
    return {hsvChannel(5.0f, hue, saturation, 0.95f), hsvChannel(3.0f, hue, saturation, 0.95f),
            hsvChannel(1.0f, hue, saturation, 0.95f)};
}

}  // namespace vandrel
