// The 1,829 network parameters as one flat vector, in table order: W1, b1, W2, b2, W3, b3, Wn, bn.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ai/very_hard_net.h"

namespace vandrel {

inline constexpr size_t kVhParamCount = sizeof(VeryHardWeights) / sizeof(float);

std::vector<double> flattenWeights(const VeryHardWeights& weights);
VeryHardWeights unflattenWeights(const std::vector<double>& params);

// Multiplies the output layer (the amount logits and the do-nothing value, with their biases)
// by `factor`: every choice keeps its rank, and a factor above 1 makes the sampling greedier.
void sharpenHead(std::vector<double>& params, double factor);

// The generated source file the game compiles in.
std::string weightsSource(const VeryHardWeights& weights, const std::string& provenance);
// The table of such a file, read back exactly; nothing when it does not hold exactly 1,829 values.
std::optional<VeryHardWeights> parseWeightsSource(const std::string& source);

}  // namespace vandrel
