#pragma once

#include <raylib.h>

#include <cstdint>

namespace vandrel {

// Seats 0 to 6 have fixed colours; higher seats get colours spread around the hue circle.
Color seatColour(int32_t seat);

}  // namespace vandrel
