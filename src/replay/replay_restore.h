// Rebuilding any tick of a recording: the last frame at or before it, run forward by the
// simulation. Playing forward keeps running the state it has; going back reloads a frame.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "replay/replay_recorder.h"
#include "sim/game_state.h"
#include "sim/snapshot.h"

namespace vandrel {

// A frame's snapshot read as a replay reads it: seat 1 stays seat 1, and at most one fleet for
// every 12 bytes of text.
ReadResult<GameState> readFrameSnapshot(std::string_view snapshot, MatchMode mode);

// The index of the last frame whose tick is at most `tick`, or -1 when every frame is later.
int32_t frameAtOrBefore(const std::vector<ReplayFrame>& frames, int64_t tick);

// Seat 1 holds no planet and no fleet. A state read from a recording never marks this itself.
bool localSeatGone(const GameState& state);

// Makes `state` the recorded state at `tick`, held within the first and last frame. The frame
// is parsed again only when it is not the one `cachedFrame` names or the state is already past
// `tick`; then the state runs forward (a turn-based state resolving its turn) until it reaches
// `tick`, the match ends or seat 1 is gone. False, with the state untouched, when the frame's
// text does not read.
bool restoreTick(const std::vector<ReplayFrame>& frames, MatchMode mode, int64_t tick, GameState& state,
                 int32_t& cachedFrame);

// The range [first, last) of impacts (sorted by arrival tick) that landed from `time` - 28
// ticks up to `time`: the ones whose landing may still be on screen.
std::pair<size_t, size_t> recentImpacts(const std::vector<Impact>& impacts, double time);

}  // namespace vandrel
