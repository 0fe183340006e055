// The network's two hidden layers and amount logits, one (source, target) pair at a time,
// with the units' sums four or eight floats side by side.
#pragma once

#include "ai/very_hard_net.h"

namespace vandrel {

// What the network makes of one pair: layer 2, which enters the row's pool, and the four
// amount logits.
struct VhPairOutput {
    alignas(32) float h2[kVhHidden];
    alignas(16) float logits[kVhVariants];
};

// Evaluates x[which[c]] into out[which[c]] for every c < count.
void evaluatePairs(const VeryHardNet& net, const VhFeatureVector* x, VhPairOutput* out, const int* which, int count);

// How many floats the evaluations process side by side: 8 where the processor has AVX2,
// else 4. Every lane does the plain single-precision operations in the written order, so every
// width gives the same bits.
int veryHardLanes();
// For tests: evaluate with `lanes` (4, or 8 where the processor has them); false, and no
// change, when that width is not available.
bool setVeryHardLanes(int lanes);

}  // namespace vandrel
