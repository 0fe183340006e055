#include <gtest/gtest.h>

#include "evolution.h"
#include "optimiser.h"
#include "params.h"
#include "sim/game_state.h"
#include "training_match.h"

namespace vandrel {
namespace {

TEST(Evolution, ScheduleRunsFromFirstToLastGeneration) {
    EXPECT_DOUBLE_EQ(scheduled(0.04, 0.01, 1, 4), 0.04);
    EXPECT_DOUBLE_EQ(scheduled(0.04, 0.01, 4, 4), 0.01);
    EXPECT_DOUBLE_EQ(scheduled(16, 64, 2, 5), 28);
    EXPECT_DOUBLE_EQ(scheduled(0.5, 0.1, 1, 1), 0.5);  // one generation keeps the first value
}

// A tiny run with a schedule: the same seed gives the same table and the same log on one
// thread and on three, and the result is one of the judged checkpoints.
TEST(Evolution, SameSeedSameResultWhateverTheThreadCount) {
    installRivalHooks({nullptr, &trainingTurnOrders});
    EvolutionSettings s;
    s.seed = 5;
    s.generations = 2;
    s.population = 4;
    s.maps = 2;
    s.mapsEnd = 4;
    s.sigma = 0.1;
    s.sigmaEnd = 0.05;
    s.checkpointEvery = 1;
    s.validationMaps = 2;
    s.maxTurns = 30;
    std::vector<EvolutionResult> results;
    std::vector<std::vector<std::string>> logs;
    for (unsigned threads : {1u, 3u}) {
        s.threads = threads;
        Mt19937 rng(9);
        std::vector<double> theta(kVhParamCount);
        for (double& t : theta) t = 0.3 * gaussian(rng);
        std::vector<std::string> log;
        results.push_back(evolve(theta, s, rng, [&](const std::string& line) { log.push_back(line); }));
        logs.push_back(log);
    }
    EXPECT_EQ(results[0].best, results[1].best);
    EXPECT_EQ(results[0].bestTally.score, results[1].bestTally.score);
    EXPECT_EQ(logs[0], logs[1]);
    ASSERT_EQ(logs[0].size(), 5u);  // generation 0, then a fitness and a checkpoint line each
    EXPECT_EQ(results[0].bestTally.games(), 4);
}

TEST(WeightsSource, ReadsBackWhatWasWrittenAndRefusesOtherFiles) {
    Mt19937 rng(4);
    std::vector<double> params(kVhParamCount);
    for (double& p : params) p = gaussian(rng) * (rng() % 2 ? 1e-6 : 3.0);
    const VeryHardWeights w = unflattenWeights(params);
    const std::string source = weightsSource(w, "seed 12, 400 generations, 0.815");
    const auto back = parseWeightsSource(source);
    ASSERT_TRUE(back);
    EXPECT_EQ(flattenWeights(*back), flattenWeights(w));

    const size_t last = source.rfind("f,");
    EXPECT_FALSE(parseWeightsSource(source.substr(0, source.rfind(',', last - 1)) + "};"));  // one value short
    std::string extra = source;
    extra.insert(extra.find("= {") + 3, "1.0f,");
    EXPECT_FALSE(parseWeightsSource(extra));
    EXPECT_FALSE(parseWeightsSource("int main() { return 0; }"));
}

}  // namespace
}  // namespace vandrel
