// vandrel-train: learns the Very Hard network's parameters from play.
//
// 1. Imitation: Hard plays Hard on the maps Very Hard is offered on; every planet row it planned
//    from becomes a sample labelled with Hard's own choice, and the network is fitted to them.
// 2. Evolution strategies: antithetic Gaussian perturbations of the parameters play the same maps
//    against Hard, Medium and an earlier version of the network; the ranked results move the
//    parameters with Adam. Checkpoints are judged against Hard on held-out maps and the best one
//    is written as the generated source file the game compiles in.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "demonstrations.h"
#include "evaluation.h"
#include "optimiser.h"
#include "parallel.h"
#include "params.h"
#include "sim/game_state.h"
#include "tools/arena/command_line.h"
#include "supervised.h"

using namespace vandrel;

namespace {

struct Options {
    uint32_t seed = 1;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    int demoGames = 400;
    int epochs = 8;
    int generations = 150;
    int population = 48;
    int maps = 16;
    int checkpointEvery = 10;
    int validationMaps = 150;
    double sigma = 0.04;
    double rate = 0.01;
    int64_t maxTurns = 200;
    std::string out = "src/ai/very_hard_weights.cpp";
};

void usage() {
    std::puts(
        "Usage: vandrel-train [options]\n"
        "Learns the Very Hard network from play and writes it as a C++ source file.\n\n"
        "  --seed S            master seed; the same seed gives the same table (default 1)\n"
        "  --threads T         worker threads (default: all cores); results do not depend on it\n"
        "  --demo-games N      Hard-against-Hard games for imitation (default 400)\n"
        "  --epochs E          imitation epochs (default 8)\n"
        "  --generations G     evolution generations (default 150)\n"
        "  --population P      perturbations per generation, even (default 48)\n"
        "  --maps K            maps per generation, each played from both seats (default 16)\n"
        "  --sigma X           perturbation size (default 0.04)\n"
        "  --rate X            Adam step size for the evolution (default 0.01)\n"
        "  --max-turns N       turns before a match is a draw (default 200)\n"
        "  --out FILE          where to write the table (default src/ai/very_hard_weights.cpp)");
}

// The options, or an error message; --help prints the usage and ends the program.
std::optional<std::string> parse(int argc, char** argv, Options& o) {
    const CommandLineParse parsed = parseCommandLine(
        std::vector<std::string>(argv + 1, argv + argc),
        {{"--help", false}, {"--seed"}, {"--threads"}, {"--demo-games"}, {"--epochs"}, {"--generations"},
         {"--population"}, {"--maps"}, {"--sigma"}, {"--rate"}, {"--max-turns"}, {"--out"}});
    if (!parsed.line) return parsed.error;
    const CommandLine& line = *parsed.line;
    if (line.has("--help")) {
        usage();
        std::exit(0);
    }
    std::string error;
    if (!(line.readInteger("--seed", o.seed, 0, UINT32_MAX, error) &&
          line.readInteger("--threads", o.threads, 1, 1024, error) &&
          line.readInteger("--demo-games", o.demoGames, 1, 10'000'000, error) &&
          line.readInteger("--epochs", o.epochs, 0, 100'000, error) &&
          line.readInteger("--generations", o.generations, 0, 1'000'000, error) &&
          line.readInteger("--population", o.population, 2, 100'000, error) &&
          line.readInteger("--maps", o.maps, 1, 100'000, error) &&
          line.readReal("--sigma", o.sigma, 1e-9, 1e3, error) && line.readReal("--rate", o.rate, 1e-12, 1e3, error) &&
          line.readInteger("--max-turns", o.maxTurns, 1, 1'000'000, error)))
        return error;
    if (o.population % 2 != 0) return "--population must be even: perturbations are played in mirrored pairs";
    if (const auto out = line.value("--out")) {
        if (out->empty()) return "--out needs a file name";
        o.out = *out;
    }
    return std::nullopt;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (const auto error = parse(argc, argv, o)) {
        std::fprintf(stderr, "vandrel-train: %s (see --help)\n", error->c_str());
        return 2;
    }
    installRivalHooks({nullptr, &trainingTurnOrders});
    const auto start = std::chrono::steady_clock::now();
    const SeatPlayer hard{nullptr, Difficulty::Hard}, medium{nullptr, Difficulty::Medium};

    std::vector<RowSample> samples = collectDemonstrations(o.seed, o.demoGames, o.threads);
    std::printf("imitation: %zu rows from %d games (%.0f s)\n", samples.size(), o.demoGames, secondsSince(start));
    Mt19937 rng(o.seed);
    std::vector<double> theta(kVhParamCount);
    for (double& t : theta) t = 0.1 * gaussian(rng);
    fitImitation(theta, std::move(samples), o.epochs, o.seed + 1, o.threads);

    const std::vector<MapSettings> validation = eligibleMaps(o.seed + 0x5eed, o.validationMaps);
    const auto judge = [&](const std::vector<double>& params) {
        const VeryHardNet net = prepareNet(unflattenWeights(params));
        return playSeries(net, hard, validation, o.maxTurns, o.threads);
    };
    std::vector<double> best = theta;
    Tally bestTally = judge(theta);
    std::printf("generation 0: vs Hard %.3f (%d-%d-%d), %.0f s\n", bestTally.winRate(), bestTally.wins,
                bestTally.losses, bestTally.draws, secondsSince(start));
    std::fflush(stdout);

    Adam adam;
    adam.rate = o.rate;
    std::vector<double> earlier = theta;
    const size_t pairs = size_t(o.population / 2);
    for (int gen = 1; gen <= o.generations; ++gen) {
        std::vector<std::vector<double>> noise(pairs, std::vector<double>(kVhParamCount));
        for (auto& eps : noise)
            for (double& e : eps) e = gaussian(rng);
        const std::vector<MapSettings> maps = eligibleMaps(o.seed * 7919u + uint32_t(gen), o.maps);
        const size_t split = maps.size() * 3 / 4;
        const std::vector<MapSettings> hardMaps(maps.begin(), maps.begin() + ptrdiff_t(split));
        const std::vector<MapSettings> otherMaps(maps.begin() + ptrdiff_t(split), maps.end());
        const VeryHardNet earlierNet = prepareNet(unflattenWeights(earlier));
        const SeatPlayer other = gen % 2 ? medium : SeatPlayer{&earlierNet, Difficulty::VeryHard};

        std::vector<double> fitness(pairs * 2);
        parallelFor(fitness.size(), o.threads, [&](size_t c) {
            std::vector<double> params = theta;
            const double sign = c % 2 ? -1.0 : 1.0;
            for (size_t i = 0; i < kVhParamCount; ++i) params[i] += sign * o.sigma * noise[c / 2][i];
            const VeryHardNet net = prepareNet(unflattenWeights(params));
            const Tally a = playSeriesHere(net, hard, hardMaps, o.maxTurns);
            const Tally b = playSeriesHere(net, other, otherMaps, o.maxTurns);
            fitness[c] = (a.score * double(hardMaps.size()) + b.score * double(otherMaps.size())) / double(maps.size());
        });

        // Centred ranks, then the antithetic estimate of the ascent direction.
        const std::vector<double> rank = centredRanks(fitness);
        std::vector<double> grad(kVhParamCount, 0.0);
        for (size_t p = 0; p < pairs; ++p) {
            const double w = rank[2 * p] - rank[2 * p + 1];
            for (size_t i = 0; i < kVhParamCount; ++i) grad[i] -= w * noise[p][i] / (double(pairs) * o.sigma);
        }
        adam.step(theta, grad);
        double mean = 0;
        for (double f : fitness) mean += f / double(fitness.size());
        std::printf("generation %d: mean fitness %.3f, %.0f s\n", gen, mean, secondsSince(start));

        if (gen % o.checkpointEvery == 0 || gen == o.generations) {
            const Tally t = judge(theta);
            std::printf("generation %d: vs Hard %.3f (%d-%d-%d)%s\n", gen, t.winRate(), t.wins, t.losses, t.draws,
                        t.score > bestTally.score ? ", best so far" : "");
            if (t.score > bestTally.score) {
                bestTally = t;
                best = theta;
            }
            earlier = theta;
        }
        std::fflush(stdout);
    }

    char provenance[256];
    std::snprintf(provenance, sizeof provenance,
                  "imitation of Hard, then evolution strategies; seed %u, %d generations, %.0f s; "
                  "held-out win rate against Hard %.3f",
                  o.seed, o.generations, secondsSince(start), bestTally.winRate());
    std::ofstream file(o.out, std::ios::binary | std::ios::trunc);
    file << weightsSource(unflattenWeights(best), provenance);
    if (!file) {
        std::fprintf(stderr, "vandrel-train: could not write %s\n", o.out.c_str());
        return 1;
    }
    std::printf("wrote %s (%s)\n", o.out.c_str(), provenance);
    return 0;
}
