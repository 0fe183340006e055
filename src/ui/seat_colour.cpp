/*
 * Takes the seat's RGB from seatRgb and makes it opaque.
 */
#include "ui/seat_colour.h"

#include "mapgen/seat_rgb.h"

namespace vandrel {

Color seatColour(int32_t seat) {
    const SeatRgb c = seatRgb(seat);
    return {c.r, c.g, c.b, 255};
}

}  // namespace vandrel
