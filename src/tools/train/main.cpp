// vandrel-train: learns the Very Hard network's parameters from play.
//
// 1. Imitation: Hard plays Hard on the maps Very Hard is offered on; every planet row it planned
//    from becomes a sample labelled with Hard's own choice, and the network is fitted to them.
// 2. Evolution strategies: antithetic Gaussian perturbations of the parameters play the same maps
//    against Hard, Medium and an earlier version of the network; the ranked results move the
//    parameters with Adam. Checkpoints are judged against Hard (and, when asked, Medium) on
//    held-out maps and the best one is written as the generated source file the game compiles in.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "demonstrations.h"
#include "evolution.h"
#include "optimiser.h"
#include "params.h"
#include "sim/game_state.h"
#include "tools/arena/command_line.h"
#include "supervised.h"

using namespace vandrel;

namespace {

// Starts out holding the defaults, which parse overwrites with the options given. The seed and
// thread count are held here and again inside evolution; parse copies them across at its end, so a
// change made to them later reaches only one of the two.
struct Options {
    uint32_t seed = 1;
    // hardware_concurrency may return 0 when the count is unknown; the floor of 1 keeps a worker
    // in that case.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    int demoGames = 400;
    int epochs = 8;
    std::string start;      // a table to continue from instead of imitation
    double sharpen = 1;     // factor on the output layer before the evolution
    double sharpenEnd = 1;  // and on the best checkpoint's, when that does better held out
    EvolutionSettings evolution;
    // A relative path, so the default reaches the source tree only when the tool is run from the
    // directory that holds src.
    std::string out = "src/ai/very_hard_weights.cpp";
};

// The defaults quoted here are typed by hand, so a changed default in Options or EvolutionSettings
// needs its line changed as well.
void usage() {
    std::puts(
        "Usage: vandrel-train [options]\n"
        "Learns the Very Hard network from play and writes it as a C++ source file.\n\n"
        "  --seed S              master seed; the same seed gives the same table (default 1)\n"
        "  --threads T           worker threads (default: all cores); results do not depend on it\n"
        "  --demo-games N        Hard-against-Hard games for imitation (default 400)\n"
        "  --epochs E            imitation epochs (default 8)\n"
        "  --start FILE          continue from the table in FILE (a file this tool wrote) instead\n"
        "                        of imitation; --demo-games and --epochs are then not used\n"
        "  --sharpen K           multiply the output layer by K before the evolution: the same\n"
        "                        ranking of choices, sampled more greedily (default 1)\n"
        "  --sharpen-end K       multiply the best checkpoint's output layer by K, and write that\n"
        "                        table when it does at least as well on the held-out maps\n"
        "                        (default 1)\n"
        "  --generations G       evolution generations (default 150)\n"
        "  --population P        perturbations per generation, even (default 48)\n"
        "  --maps K              maps per generation, each played from both seats (default 16)\n"
        "  --maps-end K          maps of the last generation, growing linearly from --maps\n"
        "                        (default: the same as --maps)\n"
        "  --sigma X             perturbation size (default 0.04)\n"
        "  --sigma-end X         perturbation size of the last generation, moving linearly from\n"
        "                        --sigma (default: the same as --sigma)\n"
        "  --rate X              Adam step size for the evolution (default 0.01)\n"
        "  --rate-end X          step size of the last generation, moving linearly from --rate\n"
        "                        (default: the same as --rate)\n"
        "  --hard-share P        percent of each generation's maps played against Hard; the\n"
        "                        rest against Medium and an earlier network in turn (default 75)\n"
        "  --medium-share P      percent of each generation's maps played against Medium every\n"
        "                        generation, taken from the rest (default 0)\n"
        "  --small-weight W      maps of at most 7 planets count W times in the fitness (default 1)\n"
        "  --league N            the earlier networks played are the N best checkpoints so far,\n"
        "                        in turn, instead of the last checkpoint (default 0: the last)\n"
        "  --checkpoint-every N  generations between held-out checkpoints (default 10)\n"
        "  --validation-maps N   held-out maps a checkpoint plays from both seats against Hard\n"
        "                        (default 150)\n"
        "  --validation-medium N further held-out maps a checkpoint plays from both seats against\n"
        "                        Medium; its record is then the two together (default 0)\n"
        "  --max-turns N         turns before a match is a draw (default 200)\n"
        "  --out FILE            where to write the table (default src/ai/very_hard_weights.cpp)");
}

// The options, or an error message; --help prints the usage and ends the program.
std::optional<std::string> parse(int argc, char** argv, Options& o) {
    // argv + 1 leaves out the program's name. A new option needs an entry in this list as well as
    // a read below.
    const CommandLineParse parsed = parseCommandLine(
        std::vector<std::string>(argv + 1, argv + argc),
        {{"--help", false}, {"--seed"}, {"--threads"}, {"--demo-games"}, {"--epochs"}, {"--start"}, {"--sharpen"},
         {"--sharpen-end"}, {"--generations"}, {"--population"}, {"--maps"}, {"--maps-end"}, {"--sigma"}, {"--sigma-end"}, {"--rate"},
         {"--rate-end"}, {"--hard-share"}, {"--medium-share"}, {"--small-weight"}, {"--league"}, {"--checkpoint-every"}, {"--validation-maps"}, {"--validation-medium"}, {"--max-turns"}, {"--out"}});
    if (!parsed.line) return parsed.error;
    const CommandLine& line = *parsed.line;
    // Answered before a value is read, so --help prints the usage even beside a number that is out
    // of range.
    if (line.has("--help")) {
        usage();
        std::exit(0);
    }
    EvolutionSettings& e = o.evolution;
    std::string error;
    // The chain stops at the first read that fails, and error then holds that read's message.
    // Order matters for the three -end options: the comma expression first copies the value just
    // read for the plain option, then lets the -end option replace it. With --maps 32 and no
    // --maps-end, mapsEnd becomes 32; copied before --maps was read, it would keep the built-in
    // default.
    if (!(line.readInteger("--seed", o.seed, 0, UINT32_MAX, error) &&
          line.readInteger("--threads", o.threads, 1, 1024, error) &&
          line.readInteger("--demo-games", o.demoGames, 1, 10'000'000, error) &&
          line.readInteger("--epochs", o.epochs, 0, 100'000, error) &&
          line.readReal("--sharpen", o.sharpen, 1e-3, 1e3, error) &&
          line.readReal("--sharpen-end", o.sharpenEnd, 1e-3, 1e3, error) &&
          line.readInteger("--generations", e.generations, 0, 1'000'000, error) &&
          line.readInteger("--population", e.population, 2, 100'000, error) &&
          line.readInteger("--maps", e.maps, 1, 100'000, error) &&
          (e.mapsEnd = e.maps, line.readInteger("--maps-end", e.mapsEnd, 1, 100'000, error)) &&
          line.readReal("--sigma", e.sigma, 1e-9, 1e3, error) &&
          (e.sigmaEnd = e.sigma, line.readReal("--sigma-end", e.sigmaEnd, 1e-9, 1e3, error)) &&
          line.readReal("--rate", e.rate, 1e-12, 1e3, error) &&
          (e.rateEnd = e.rate, line.readReal("--rate-end", e.rateEnd, 1e-12, 1e3, error)) &&
          line.readInteger("--hard-share", e.hardPercent, 0, 100, error) &&
          line.readInteger("--medium-share", e.mediumPercent, 0, 100, error) &&
          line.readReal("--small-weight", e.smallWeight, 1e-3, 1e3, error) &&
          line.readInteger("--league", e.league, 0, 1000, error) &&
          line.readInteger("--checkpoint-every", e.checkpointEvery, 1, 1'000'000, error) &&
          line.readInteger("--validation-maps", e.validationMaps, 1, 1'000'000, error) &&
          line.readInteger("--validation-medium", e.validationMedium, 0, 1'000'000, error) &&
          line.readInteger("--max-turns", e.maxTurns, 1, 1'000'000, error)))
        return error;
    // Each share passed its own 0 to 100 check, but the two divide the same maps. With the default
    // Hard share of 75, --medium-share 30 alone makes 105 and is refused.
    if (e.hardPercent + e.mediumPercent > 100) return "--hard-share and --medium-share add up to more than 100";
    if (e.population % 2 != 0) return "--population must be even: perturbations are played in mirrored pairs";
    if (const auto start = line.value("--start")) {
        // An empty name has to be refused here, because main takes an empty start to mean that no
        // table was given and would run the imitation instead.
        if (start->empty()) return "--start needs a file name";
        o.start = *start;
    }
    if (const auto out = line.value("--out")) {
        if (out->empty()) return "--out needs a file name";
        o.out = *out;
    }
    // Copied once the reads have succeeded, so the demonstrations and the evolution work from the
    // same seed and thread count.
    e.seed = o.seed;
    e.threads = o.threads;
    return std::nullopt;
}

// The table of a file this tool wrote, or an error message.
std::optional<std::string> readStart(const std::string& path, std::vector<double>& theta) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return "could not read " + path;
    // The extra parentheses round the first iterator keep this from being parsed as the
    // declaration of a function.
    const std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto weights = parseWeightsSource(source);
    if (!weights) return path + " does not hold a Very Hard table of " + std::to_string(kVhParamCount) + " values";
    // theta is assigned only after the whole table has parsed, so on an error the caller's vector
    // is as it was.
    theta = flattenWeights(*weights);
    return std::nullopt;
}

// A steady clock does not jump when the system time is set, so the printed durations hold over a
// long run.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Returns 2 for a bad command line, 1 when the starting table cannot be read or the result cannot
// be written, and 0 otherwise. The table passes through theta until evolve, and through result
// from there to the file.
int main(int argc, char** argv) {
    Options o;
    if (const auto error = parse(argc, argv, o)) {
        std::fprintf(stderr, "vandrel-train: %s (see --help)\n", error->c_str());
        return 2;
    }
    // Has to stand ahead of collectDemonstrations and evolve, since the hook must be in place
    // before the first match runs.
    installRivalHooks({nullptr, &trainingTurnOrders});
    const auto start = std::chrono::steady_clock::now();

    // The initial draws are made in either case, so the evolution's noise is the same stream.
    Mt19937 rng(o.seed);
    std::vector<double> theta(kVhParamCount);
    // Gaussian values with a standard deviation of 0.1. Each gaussian call takes two generator
    // outputs, so the 1,829 parameters use up 3,658 of them before the evolution draws its first.
    for (double& t : theta) t = 0.1 * gaussian(rng);
    if (!o.start.empty()) {
        // Replaces all of the values just drawn, while the generator stays where those draws left
        // it.
        if (const auto error = readStart(o.start, theta)) {
            std::fprintf(stderr, "vandrel-train: %s\n", error->c_str());
            return 1;
        }
        std::printf("starting from %s\n", o.start.c_str());
    } else {
        std::vector<RowSample> samples = collectDemonstrations(o.seed, o.demoGames, o.threads);
        std::printf("imitation: %zu rows from %d games (%.0f s)\n", samples.size(), o.demoGames,
                    secondsSince(start));
        // The samples are moved in, so they can't be used after this call; their number is printed
        // before it. The fit gets a seed of its own, one above that of the demonstrations, and the
        // unsigned sum wraps to 0 at the largest seed.
        fitImitation(theta, std::move(samples), o.epochs, o.seed + 1, o.threads);
    }

    // Applies to an imitated and a loaded table alike. Scaling logits widens the odds between
    // choices: a lead of 1 means odds of about 2.7 to 1, and with a factor of 2 the lead is 2 and
    // the odds about 7.4 to 1.
    if (o.sharpen != 1) {
        sharpenHead(theta, o.sharpen);
        std::printf("output layer sharpened by %g\n", o.sharpen);
    }

    EvolutionResult result = evolve(theta, o.evolution, rng, [&](const std::string& line) {
        std::printf("%s, %.0f s\n", line.c_str(), secondsSince(start));
        // Output to a file or pipe is usually held back in blocks; flushing after each line lets a
        // long run be followed while it goes on.
        std::fflush(stdout);
    });
    if (o.sharpenEnd != 1) {
        // From the table as it would be written, so a later --start of that table and --sharpen
        // give the same values.
        std::vector<double> sharp = flattenWeights(unflattenWeights(result.best));
        sharpenHead(sharp, o.sharpenEnd);
        // Judged with the same settings that evolve was given, so this tally can be set against
        // bestTally.
        const Tally t = heldOutTally(sharp, o.evolution);
        // A tie goes to the sharpened table. The choice rests on score, while the line below
        // prints the win rate.
        const bool kept = t.score >= result.bestTally.score;
        std::printf("best checkpoint sharpened by %g: vs %s %.3f (%d-%d-%d), %s, %.0f s\n", o.sharpenEnd,
                    heldOutOpponents(o.evolution), t.winRate(), t.wins, t.losses, t.draws, kept ? "written" : "not written", secondsSince(start));
        // Table and tally are replaced together, so the provenance below quotes the record of the
        // table that is written.
        if (kept) result = {sharp, t};
    }

    // snprintf cuts a longer text off at 319 characters and still ends it with a NUL. The elapsed
    // time is part of the text, so two runs with the same seed can differ here even when their
    // parameters agree.
    char provenance[320];
    std::snprintf(provenance, sizeof provenance,
                  "%s, then evolution strategies; seed %u, %d generations, %.0f s; "
                  "held-out win rate against %s %.3f",
                  o.start.empty() ? "imitation of Hard" : "continued from an earlier table", o.seed,
                  o.evolution.generations, secondsSince(start), heldOutOpponents(o.evolution),
                  result.bestTally.winRate());
    // Opening truncates the file, so it waits until the training is over: a run that ends early
    // leaves the previous table in place. --out may also name the --start file, which was read in
    // full long before.
    std::ofstream file(o.out, std::ios::binary | std::ios::trunc);
    file << weightsSource(unflattenWeights(result.best), provenance);
    // A failed open leaves the stream in a failed state and the insertion above then does nothing,
    // so this one test covers that case too.
    if (!file) {
        std::fprintf(stderr, "vandrel-train: could not write %s\n", o.out.c_str());
        return 1;
    }
    std::printf("wrote %s (%s)\n", o.out.c_str(), provenance);
    return 0;
}
