// Long matches played by a script for seat 1 against the real rival AI, recorded as a match
// records itself, with the live state kept at every tick.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "replay/replay_recorder.h"
#include "sim/records.h"

namespace vandrel::test {

struct ScriptedShape {
    uint32_t seed = 1;
    MatchMode mode = MatchMode::RealTime;
    Difficulty difficulty = Difficulty::Medium;
    int32_t planets = 24;
    int32_t seats = 4;  // seat 1 and the rivals
    int32_t fields = 6;
    int64_t ticks = 3000;  // at most; the match may end sooner
};

struct ScriptedMatch {
    ReplayRecorder recorder;
    // The snapshot of the state as it stood last at each tick (after the sends or the commit
    // made at that tick).
    std::map<int64_t, std::string> live;
    bool victory = false;
};

ScriptedMatch playScriptedMatch(const ScriptedShape& shape);

}  // namespace vandrel::test
