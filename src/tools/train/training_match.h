// Turn-based matches between a network and a fixed AI level, for training and evaluation.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ai/very_hard_net.h"
#include "mapgen/map_spec.h"

namespace vandrel {

// Who plays a seat: a network, or one of the fixed levels.
struct SeatPlayer {
    const VeryHardNet* net = nullptr;
    Difficulty level = Difficulty::Hard;
};

struct TrainingMatchResult {
    int32_t winner = 0;  // 0 for a draw at the turn cap
    int64_t turns = 0;
    double shareOfSeat1 = 0;  // seat 1's share of all owned ships and production at the end
};

// Seat 1 and seat 2 on a one-rival map. `observe` (optional) sees every state a seat plans from,
// with the orders that seat then gave.
using TurnObserver = std::function<void(const GameState& state, int32_t seat, const std::vector<Fleet>& orders)>;
TrainingMatchResult playTrainingMatch(const MapSettings& settings, SeatPlayer seat1, SeatPlayer seat2,
                                      int64_t maxTurns, const TurnObserver& observe = {});

// The simulation's turn-order hook for these matches; install it once before any match runs.
std::vector<Fleet> trainingTurnOrders(const GameState& state, int32_t seat, Difficulty difficulty,
                                      const std::vector<FleetOrder>& queued);

// The maps Very Hard is offered on: turn-based, one rival, 5-15 planets, at most 2 Crowns.
MapSettings eligibleMap(uint32_t seed);

}  // namespace vandrel
