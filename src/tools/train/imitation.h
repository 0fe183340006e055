// Learning the network from demonstrated choices: one sample is one source row (the features
// of every target, which variants are valid) and the action that was taken.
#pragma once

#include <cstdint>
#include <vector>

#include "ai/very_hard_net.h"

namespace vandrel {

struct RowSample {
    int n = 0;
    std::vector<VhFeatureVector> features;  // n
    std::vector<uint8_t> valid;             // n * 4
    int action = 0;                         // 0 or 4j + 1 + m
};

// Adds the gradient of -log p(action) to grad (flat parameter order) and returns that loss.
double rowLossGradient(const std::vector<double>& params, const RowSample& sample, std::vector<double>& grad);

}  // namespace vandrel
