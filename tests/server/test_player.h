// A simple headless player for whole matches: every own planet sends all but one ship to the
// weakest planet it does not own.
#pragma once

#include <string>
#include <vector>

#include "server/request_reader.h"
#include "sim/game_state.h"

namespace vandrel::test {

std::vector<OrderFields> greedyOrders(const GameState& state, size_t limit = 32);
// " count s t n s t n ..." as the tail of a TURN request.
std::string turnFields(const std::vector<OrderFields>& orders);

}  // namespace vandrel::test
