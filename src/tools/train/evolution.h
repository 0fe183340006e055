// Evolution strategies on the network's parameters: antithetic Gaussian perturbations play the
// same maps against Hard and a second opponent, their centred ranks give the ascent direction,
// Adam takes the step, and checkpoints judged against Hard on held-out maps keep the best.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "evaluation.h"
#include "sim/random.h"

namespace vandrel {

struct EvolutionSettings {
    uint32_t seed = 1;
    unsigned threads = 1;
    int generations = 150;
    int population = 48;  // even: perturbations are played in mirrored pairs
    int maps = 16;        // maps of the first generation, each played from both seats
    int mapsEnd = 16;     // maps of the last generation; the count grows linearly in between
    double sigma = 0.04, sigmaEnd = 0.04;  // perturbation size, first and last generation
    double rate = 0.01, rateEnd = 0.01;    // Adam step size, first and last generation
    int checkpointEvery = 10;
    int validationMaps = 150;
    int64_t maxTurns = 200;
};

struct EvolutionResult {
    std::vector<double> best;  // the best checkpoint's parameters
    Tally bestTally;           // its held-out record against Hard
};

// `value` at generation `gen` (1-based) of `generations`, moving linearly from `first` to `last`.
double scheduled(double first, double last, int gen, int generations);

// The parameters' record against Hard on the held-out maps, from both seats.
Tally heldOutTally(const std::vector<double>& params, const EvolutionSettings& settings);

// Evolves `theta` from its current value; the noise comes from `rng`. `log` gets one line per
// generation and one per checkpoint. The result depends on the seed and the settings only,
// never on the thread count.
EvolutionResult evolve(std::vector<double> theta, const EvolutionSettings& settings, Mt19937& rng,
                       const std::function<void(const std::string&)>& log);

}  // namespace vandrel
