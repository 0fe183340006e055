// Hard: coordinated attacks from several planets against the most rewarding target.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/game_state.h"

namespace vandrel {

struct HardPlan {
    std::vector<Fleet> orders;  // all against one target
    double score = 0.0;
};

HardPlan hardPlan(GameState& state, int32_t seat);

// Hard's whole turn: plans one after another, launching each, until a plan is empty or there
// have been as many plans as planets.
void hardAct(GameState& state, int32_t seat);

}  // namespace vandrel
