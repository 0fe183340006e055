// Every seat's share of all ships (garrisons and fleets) over a whole recording, one sample per
// frame, for the timeline strip under the replay player's top bar.
#pragma once

#include <cstdint>
#include <vector>

#include "replay/replay_recorder.h"

namespace vandrel {

struct ShipsSample {
    int64_t tick = 0;
    std::vector<int64_t> ships;  // by seat, 0 (neutral) to the highest seat seen
};

struct ShipsTimeline {
    std::vector<ShipsSample> samples;  // in tick order, one per frame
    int32_t seatCount = 0;             // every sample has this many entries
};

ShipsTimeline buildShipsTimeline(const std::vector<ReplayFrame>& frames, MatchMode mode);

}  // namespace vandrel
