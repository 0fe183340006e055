// Evolution strategies on the network's parameters: antithetic Gaussian perturbations play the
// same maps against Hard, Medium and an earlier network, their centred ranks give the ascent
// direction, Adam takes the step, and checkpoints judged on held-out maps keep the best.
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
    int hardPercent = 75;     // share of each generation's maps played against Hard
    int mediumPercent = 0;    // share played against Medium every generation, after Hard's
    double smallWeight = 1;   // weight in the fitness of maps with at most kSmallMapPlanets planets
    int league = 0;           // best checkpoints kept as opponents; 0: the last checkpoint only
    int checkpointEvery = 10;
    int validationMaps = 150;
    int validationMedium = 0;  // further held-out maps a checkpoint plays against Medium
    int64_t maxTurns = 200;
};

struct EvolutionResult {
    std::vector<double> best;  // the best checkpoint's parameters
    Tally bestTally;           // its held-out record against Hard
};

// Maps this small are where most matches are lost; --small-weight counts them more.
constexpr int kSmallMapPlanets = 7;

// The best checkpoints judged so far, best first, at most `capacity` of them: the opponents of
// the generations that do not play Medium.
struct League {
    struct Member {
        std::vector<double> params;
        double score = 0;
    };
    size_t capacity = 1;
    std::vector<Member> members;

    // Takes the checkpoint in when it beats the worst member or there is room; a checkpoint that
    // only equals a member ranks after it.
    void offer(const std::vector<double>& params, double score);
    // The opponent of generation `gen`: the members take turns.
    const std::vector<double>& opponent(int gen) const { return members[size_t(gen / 2) % members.size()].params; }
};

// `value` at generation `gen` (1-based) of `generations`, moving linearly from `first` to `last`.
double scheduled(double first, double last, int gen, int generations);

// The parameters' record against Hard on the held-out maps, from both seats, together with
// their record against Medium on the further held-out maps when there are any.
Tally heldOutTally(const std::vector<double>& params, const EvolutionSettings& settings);
// Who the held-out record is against: "Hard", or "Hard and Medium".
const char* heldOutOpponents(const EvolutionSettings& settings);

// Evolves `theta` from its current value; the noise comes from `rng`. `log` gets one line per
// generation and one per checkpoint. The result depends on the seed and the settings only,
// never on the thread count.
EvolutionResult evolve(std::vector<double> theta, const EvolutionSettings& settings, Mt19937& rng,
                       const std::function<void(const std::string&)>& log);

}  // namespace vandrel
