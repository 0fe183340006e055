// Easy and Medium: at most one launch a call, an attack if one pays, else a reinforcement.
#pragma once

#include <cstdint>

#include "sim/game_state.h"

namespace vandrel {

void basicMove(GameState& state, int32_t seat, Difficulty difficulty);

}  // namespace vandrel
