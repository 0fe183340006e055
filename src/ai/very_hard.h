// The Very Hard rival's entry point.
#pragma once

#include <cstdint>

#include "sim/game_state.h"

namespace vandrel {

void veryHardAct(GameState& state, int32_t seat);

}  // namespace vandrel
