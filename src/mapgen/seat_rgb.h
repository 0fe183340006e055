// The colour of each seat, shared by the game's drawing and the server's map pages.
#pragma once

#include <cstdint>

namespace vandrel {

struct SeatRgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const SeatRgb&) const = default;
};

// Seats 0 to 6 have fixed colours; higher seats get colours spread around the hue circle.
SeatRgb seatRgb(int32_t seat);

// Crown planets are drawn in gold whoever owns them.
inline constexpr SeatRgb kCrownGold{255, 203, 0};

}  // namespace vandrel
