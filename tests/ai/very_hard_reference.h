// The Very Hard call written the plain way, straight from the raw weight table: features pair
// by pair, every layer a loop over its units, no reuse between pairs or passes. The fast path
// must give exactly its probabilities and launches.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "ai/very_hard_math.h"
#include "ai/very_hard_net.h"

namespace vandrel::test {

// The network's e^y in its plain form, with branches.
inline float plainExp(float y) {
    const float a = std::fabs(y) < 80.0f ? std::fabs(y) : 80.0f;
    const float e = vhExpNonNegative(a);
    return y < 0 ? 1.0f / e : e;
}

// One pass's inputs for every pair, the way the call defines them.
VeryHardInputs plainInputs(GameState& state, int32_t seat);
std::vector<float> plainRowProbabilities(const VeryHardWeights& weights, const VeryHardInputs& inputs, int source);
// Two passes of sampling and launching; every row's probabilities are appended to
// `probabilities`, pass by pass and row by row.
void plainVeryHardMove(GameState& state, int32_t seat, const VeryHardWeights& weights,
                       std::vector<float>& probabilities);

}  // namespace vandrel::test
