// The recording every match keeps of itself while it is played: full snapshots (frames) dense
// enough that any tick is rebuilt by a short, exact run from the last frame before it, and the
// landings on foreign planets for the landing animations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/game_state.h"
#include "sim/records.h"

namespace vandrel {

struct ReplayFrame {
    int64_t tick = 0;
    std::string snapshot;  // the state's snapshot text at that tick
    bool operator==(const ReplayFrame&) const = default;
};

// Frames in strictly increasing tick order, and the landings in the order they happened.
struct ReplayRecorder {
    MatchMode mode = MatchMode::TurnBased;
    bool hasFields = false;
    std::vector<ReplayFrame> frames;
    std::vector<Impact> impacts;
};

// Takes a frame of the state now: a frame of the same tick is replaced, an older tick than the
// last frame's is ignored. Called when a match is built, after every real-time send and after
// every turn-based commit once the orders are applied.
void recordFrame(ReplayRecorder& recorder, const GameState& state);
// After a step of a locally run match that moved the clock to a new tick, with that step's
// landings: keeps the landings, and takes a frame when the match is over, when the local player
// is defeated, or in real time on every hundredth tick and on a tick that launched a fleet.
void recordTick(ReplayRecorder& recorder, const GameState& state, const std::vector<Impact>& impacts);

}  // namespace vandrel
