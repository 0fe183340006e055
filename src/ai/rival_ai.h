// The rival seats' moves, in real time directly on the state and for turn-based commits.
#pragma once

#include <cstddef>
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

// The same for any way of moving: `act(copy)` launches on a copy that holds the queued orders.
template <class Act>
std::vector<Fleet> turnOrdersOnCopy(const GameState& state, const std::vector<FleetOrder>& queued, const Act& act) {
    GameState copy = state;
    for (const FleetOrder& order : queued) copy.launch(order);
    act(copy);
    return {copy.fleets.begin() + std::ptrdiff_t(state.fleets.size()), copy.fleets.end()};
}

// Hands both to the simulation; call once at start-up.
void installRivalAi();

}  // namespace vandrel
