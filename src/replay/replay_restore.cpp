/*
 * Rebuilds the match at a tick by loading the last frame at or before it and running the
 * simulation forward from there. restoreTick keeps the state and frame index with the caller, so
 * playing on from the same frame needs no new read. recentImpacts picks the landings to show at a
 * moment.
 */
#include "replay/replay_restore.h"

#include <algorithm>


namespace vandrel {

namespace {

// Landing animations last under three seconds of replay time: 28 ticks at 10 ticks a second.
constexpr double kNoticeWindowTicks = 28;

}  // namespace

ReadResult<GameState> readFrameSnapshot(std::string_view snapshot, MatchMode mode) {
    return readSnapshot(snapshot, 1, mode, std::min<int64_t>(int64_t(snapshot.size() / 12), INT32_MAX));
}

int32_t frameAtOrBefore(const std::vector<ReplayFrame>& frames, int64_t tick) {
    // With frames at 0, 100 and 200, tick 150 gives index 1; a tick before the first frame gives
    // -1.
    const auto after = std::upper_bound(frames.begin(), frames.end(), tick,
                                        [](int64_t t, const ReplayFrame& f) { return t < f.tick; });
    return int32_t(after - frames.begin()) - 1;
}

bool localSeatGone(const GameState& state) {
    return std::none_of(state.planets.begin(), state.planets.end(), [](const Planet& p) { return p.owner == 1; }) &&
           std::none_of(state.fleets.begin(), state.fleets.end(), [](const Fleet& f) { return f.seat == 1; });
}

bool restoreTick(const std::vector<ReplayFrame>& frames, MatchMode mode, int64_t tick, GameState& state,
                 int32_t& cachedFrame) {
    if (frames.empty()) return false;
    tick = std::clamp(tick, frames.front().tick, frames.back().tick);
    const int32_t index = frameAtOrBefore(frames, tick);
    // The run below only goes forward, so an earlier tick needs the frame read again.
    if (index != cachedFrame || tick < state.tick) {
        ReadResult<GameState> read = readFrameSnapshot(frames[size_t(index)].snapshot, mode);
        if (!read) return false;
        state = std::move(*read.value);
        cachedFrame = index;
    }
    // A finished match or a gone local seat ends the run early; the state may then stay before
    // `tick`, and the result is still true.
    while (state.tick < tick && !state.gameOver && !localSeatGone(state)) {
        if (state.mode == MatchMode::TurnBased) state.startResolving();
        state.advance(std::min<int64_t>(tick - state.tick, kTurnTicks) * 100);
    }
    return true;
}

std::pair<size_t, size_t> recentImpacts(const std::vector<Impact>& impacts, double time) {
    const auto byArrival = [](const Impact& impact) { return double(impact.fleet.arrivalTick); };
    // At time 500 the range covers arrivals from 472 to 500, both included; `impacts` has to be
    // sorted by arrival.
    const auto first = std::partition_point(impacts.begin(), impacts.end(), [&](const Impact& i) {
        return byArrival(i) < time - kNoticeWindowTicks;
    });
    const auto last = std::partition_point(first, impacts.end(), [&](const Impact& i) { return byArrival(i) <= time; });
    return {size_t(first - impacts.begin()), size_t(last - impacts.begin())};
}

}  // namespace vandrel
