// Every seat's share of all ships (garrisons and fleets) over a whole recording, one sample per
// frame, for the timeline strip under the replay player's top bar. Loading a replay reads
// every frame anyway, so it takes the samples as it goes.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/game_state.h"

namespace vandrel {

struct ShipsSample {
    int64_t tick = 0;
    std::vector<int64_t> ships;  // by seat, 0 (neutral) to the highest seat of the recording
};

struct ShipsTimeline {
    std::vector<ShipsSample> samples;  // in tick order, one per frame
    int32_t seatCount = 0;             // every sample has this many entries once finished
};

// Adds the state's ships by seat as the sample at its tick.
void addShipsSample(ShipsTimeline& timeline, const GameState& state);
// Gives every sample an entry for every seat seen.
void finishShipsTimeline(ShipsTimeline& timeline);

// The strip: `columns` equal slices from firstTick to lastTick, each the shares (0 to 1, by
// seat, summing to 1 or all 0 when no ship is left) of the sample in force at the slice's start.
std::vector<std::vector<float>> timelineShares(const ShipsTimeline& timeline, int64_t firstTick, int64_t lastTick,
                                               int32_t columns);

}  // namespace vandrel
