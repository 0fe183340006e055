// The recording every match keeps of itself while it is played.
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
};

// Frames in strictly increasing tick order, and the landings in the order they happened.
struct ReplayRecorder {
    MatchMode mode = MatchMode::TurnBased;
    bool hasFields = false;
    std::vector<ReplayFrame> frames;
    std::vector<Impact> impacts;
};

// The places a match hands its progress to the recorder. Recording itself is not written yet:
// both keep nothing for now.
// After a step that moved the clock to a new tick, with the landings of that step.
void recordTick(ReplayRecorder& recorder, const GameState& state, const std::vector<Impact>& impacts);
// After the player's orders changed the state outside a tick (a real-time send, a commit).
void recordFrame(ReplayRecorder& recorder, const GameState& state);

}  // namespace vandrel
