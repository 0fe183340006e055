// Demonstrations for imitation: the rows a seat planned from in Hard-against-Hard matches,
// each labelled with the first order Hard gave from that planet, as the nearest valid variant.
#pragma once

#include <cstdint>
#include <vector>

#include "imitation.h"

namespace vandrel {

std::vector<RowSample> collectDemonstrations(uint32_t seed, int games, unsigned threads);

// The action of a row that best matches an order of `ships` ships to `target`, or 0.
int nearestAction(const VeryHardInputs& inputs, int source, uint64_t target, int32_t ships);

}  // namespace vandrel
