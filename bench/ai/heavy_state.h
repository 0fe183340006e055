// Busy positions for the rivals, built the same way every run: owned and neutral planets,
// hazard fields, and many fleets in flight. The heaviest is what a 60-planet map with 5 rivals
// and 16 fields can come to.
#pragma once

#include <cstdint>

#include "sim/game_state.h"

namespace vandrel::bench {

struct BusyShape {
    uint32_t seed = 1;
    int32_t planets = 60;
    int32_t seats = 6;        // seat 1 and the rivals; about 60% of the planets are owned
    int32_t fields = 16;
    size_t fleets = 400;      // at least this many in flight
    int32_t rivalPeriod = 25; // the state is left one tick before a multiple of this
};

// A real-time state after launching and flying fleets, with every route already cached.
// Built with the rival hooks off; the installed hooks are restored afterwards.
GameState busyState(const BusyShape& shape, Difficulty difficulty);

// 60 planets, 5 rivals, 16 fields and several hundred fleets, one tick before the rivals act.
GameState heavyState(Difficulty difficulty);

}  // namespace vandrel::bench
