#include "replay/ships_timeline.h"

#include <algorithm>

#include "replay/replay_restore.h"

namespace vandrel {

ShipsTimeline buildShipsTimeline(const std::vector<ReplayFrame>& frames, MatchMode mode) {
    ShipsTimeline timeline;
    timeline.samples.reserve(frames.size());
    for (const ReplayFrame& frame : frames) {
        ReadResult<GameState> read = readFrameSnapshot(frame.snapshot, mode);
        if (!read) continue;
        ShipsSample sample{frame.tick, std::vector<int64_t>(kMaxSeat + 1, 0)};
        int32_t highest = 0;
        for (const Planet& p : read.value->planets) {
            sample.ships[size_t(p.owner)] += p.ships;
            if (p.owner > highest) highest = p.owner;
        }
        for (const Fleet& f : read.value->fleets) {
            sample.ships[size_t(f.seat)] += f.ships;
            if (f.seat > highest) highest = f.seat;
        }
        timeline.seatCount = std::max(timeline.seatCount, highest + 1);
        timeline.samples.push_back(std::move(sample));
    }
    for (ShipsSample& sample : timeline.samples) sample.ships.resize(size_t(timeline.seatCount));
    return timeline;
}

}  // namespace vandrel
