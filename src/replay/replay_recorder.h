// The recording every match keeps of itself while it is played.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

}  // namespace vandrel
