// The rival seats' moves, in real time directly on the state and for turn-based commits.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/game_state.h"

namespace vandrel {

// Makes the seat's moves now, launching on the state.
void rivalAct(GameState& state, int32_t seat, Difficulty difficulty);

// The seat's orders for a turn-based commit: its queued orders, then the AI's own launches,
// as the fleets they become, in launch order. Plans on a copy; `state` is not touched.
std::vector<Fleet> rivalTurnOrders(const GameState& state, int32_t seat, Difficulty difficulty,
                                   const std::vector<FleetOrder>& queued);

// Hands both to the simulation; call once at start-up.
void installRivalAi();

}  // namespace vandrel
