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
// thread and on three, and the result is one of the judged checkpoints; so too with a share of
// the maps played against Medium every generation and checkpoints that also play Medium.
struct OpponentMix {
    int hardPercent, mediumPercent, validationMedium;
};
class EvolutionRun : public testing::TestWithParam<OpponentMix> {};

TEST_P(EvolutionRun, SameSeedSameResultWhateverTheThreadCount) {
    installRivalHooks({nullptr, &trainingTurnOrders});
    EvolutionSettings s;
    s.hardPercent = GetParam().hardPercent;
    s.mediumPercent = GetParam().mediumPercent;
    s.validationMedium = GetParam().validationMedium;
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
    EXPECT_EQ(results[0].bestTally.games(), 4 + 2 * s.validationMedium);
}

INSTANTIATE_TEST_SUITE_P(Opponents, EvolutionRun,
                         testing::Values(OpponentMix{75, 0, 0}, OpponentMix{25, 50, 0}, OpponentMix{50, 50, 1}));

// The league keeps the best checkpoints, best first, the earlier one ahead on equal scores, and
// its members take turns as the opponent of the generations that do not play Medium.
TEST(Evolution, LeagueKeepsTheBestCheckpointsInTurn) {
    League league{3, {}};
    const double offered[][2] = {{1, 0.80}, {2, 0.85}, {3, 0.70}, {4, 0.85}, {5, 0.60}, {6, 0.90}, {7, 0.85}};
    for (const auto& [id, score] : offered) league.offer({id}, score);
    std::vector<double> kept;
    for (const League::Member& m : league.members) kept.push_back(m.params[0]);
    EXPECT_EQ(kept, (std::vector<double>{6, 2, 4}));
    EXPECT_EQ(league.opponent(2)[0], 2);
    EXPECT_EQ(league.opponent(4)[0], 4);
    EXPECT_EQ(league.opponent(6)[0], 6);

    League one{1, {}};
    one.offer({1}, 0.5);
    one.offer({2}, 0.5);
    ASSERT_EQ(one.members.size(), 1u);
    EXPECT_EQ(one.members[0].params[0], 1);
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
