// One Very Hard call: two passes of features, network and sampling over every planet pair.
#include <benchmark/benchmark.h>

#include "ai/very_hard_net.h"
#include "ai/very_hard_pair.h"
#include "sim/random.h"

namespace vandrel {
namespace {

// A mid-game position: the rival holds a third of the planets, fleets of both seats in flight.
GameState veryHardPosition(int planetCount) {
    Mt19937 rng(uint32_t(planetCount) * 7919u);
    std::vector<Planet> planets;
    for (int i = 0; i < planetCount; ++i) {
        Planet p;
        p.name = "P" + std::to_string(i);
        p.x = (i % 8) * 120 + uniformInt(rng, -20, 20);
        p.y = (i / 8) * 110 + uniformInt(rng, -20, 20);
        p.owner = i % 3 == 0 ? 2 : i % 3 == 1 ? 1 : 0;
        p.ships = uniformInt(rng, 5, 60);
        p.production = uniformInt(rng, 2, 7);
        planets.push_back(p);
    }
    GameState state(MatchMode::TurnBased, Difficulty::VeryHard, planets, {});
    state.tick = 140;
    for (int k = 0; k < planetCount; ++k) {
        const uint64_t source = uint64_t(uniformInt(rng, 0, planetCount - 1));
        const uint64_t target = uint64_t(uniformInt(rng, 0, planetCount - 1));
        const Planet& from = state.planets[source];
        if (from.owner != 0 && from.ships > 2) state.launch(from.owner, source, target, from.ships / 2);
    }
    return state;
}

void BM_VeryHardCall(benchmark::State& run) {
    const GameState position = veryHardPosition(int(run.range(0)));
    const VeryHardNet& net = shippedNet();
    for (auto _ : run) {
        run.PauseTiming();
        GameState state = position;
        run.ResumeTiming();
        veryHardMove(state, 2, net);
        benchmark::DoNotOptimize(state.fleets.data());
    }
}
BENCHMARK(BM_VeryHardCall)->Arg(15)->Arg(60)->Unit(benchmark::kMicrosecond);

// The same with the pairs evaluated four floats wide, as on a processor without AVX2.
void BM_VeryHardCallFourLanes(benchmark::State& run) {
    const int widest = veryHardLanes();
    setVeryHardLanes(4);
    BM_VeryHardCall(run);
    setVeryHardLanes(widest);
}
BENCHMARK(BM_VeryHardCallFourLanes)->Arg(15)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vandrel
