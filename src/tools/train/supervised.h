#pragma once

#include <cstdint>
#include <vector>

#include "imitation.h"

namespace vandrel {

// Minibatch Adam on the mean imitation loss; returns the last epoch's mean loss.
double fitImitation(std::vector<double>& params, std::vector<RowSample> samples, int epochs, uint32_t seed,
                    unsigned threads);

}  // namespace vandrel
