// A simple headless player for whole matches: every own planet sends all but one ship to the
// weakest planet it does not own.
#pragma once

#include <string>
#include <vector>

#include "protocol/request_reader.h"
#include "sim/game_state.h"

namespace vandrel::test {

std::vector<TurnOrder> greedyOrders(const GameState& state, size_t limit = 32);
// " count s t n s t n ..." as the tail of a TURN request.
std::string turnFields(const std::vector<TurnOrder>& orders);

}  // namespace vandrel::test
