// One headless match in which every seat, seat 1 included, is played by an AI level.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "mapgen/map_spec.h"
#include "sim/game_state.h"

namespace vandrel {

struct ArenaMatchResult {
    int32_t winner = 0;  // 0: undecided at the cap, a draw
    int64_t ticks = 0;
    std::vector<Difficulty> seatLevels;  // by seat; index 0 unused
    // Wall-clock microseconds of every AI call, by level.
    std::array<std::vector<float>, 4> callMicros;
};

// Hands the simulation the arena's turn-order hook, which plays each seat at its own level and
// pace, and no real-time hook (the arena drives real-time seats itself). Call once before any
// match runs.
void installArenaHooks();

// Plays the map to its end or to the cap of `maxTurns` turns (real time: 20 ticks a turn).
// Seat s plays levels[(s - 1 + rotation) % levels.size()].
ArenaMatchResult playArenaMatch(const MapSettings& settings, const std::vector<Difficulty>& levels, size_t rotation,
                                int32_t maxTurns);
// The same on a state of one's own, which is left as the match ended; its difficulty is not used.
ArenaMatchResult playArenaState(GameState& state, const std::vector<Difficulty>& levels, size_t rotation,
                                int32_t maxTurns);

}  // namespace vandrel
