// The rivals' cost per call on the heaviest position, and one real-time tick in which all five
// Hard rivals act (it runs inside a 60 fps frame). Each iteration is timed on its own so that
// the median and the slowest one are reported next to the mean.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "ai/rival_ai.h"
#include "heavy_state.h"

namespace vandrel {
namespace {

// Runs `body` on a fresh copy of `start` per iteration, timing only the body. A copy starts
// with an empty route index; a match that has been running for a while has a full one, so
// the copy's is filled before the clock starts.
template <class Body>
void timedOnCopies(benchmark::State& run, const GameState& start, Body body) {
    std::vector<double> micros;
    for (auto _ : run) {
        GameState state = start;
        for (uint64_t s = 0; s < state.planets.size(); ++s)
            for (uint64_t t = 0; t < state.planets.size(); ++t) state.route(s, t);
        const auto begin = std::chrono::steady_clock::now();
        body(state);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - begin;
        benchmark::DoNotOptimize(state.fleets.data());
        run.SetIterationTime(spent.count());
        micros.push_back(spent.count() * 1e6);
    }
    std::sort(micros.begin(), micros.end());
    run.counters["median_us"] = micros[micros.size() / 2];
    run.counters["max_us"] = micros.back();
    run.counters["fleets"] = double(start.fleets.size());
}

void rivalActAt(benchmark::State& run, Difficulty level) {
    timedOnCopies(run, bench::heavyState(level), [&](GameState& state) { rivalAct(state, 2, level); });
}

void BM_RivalActEasy(benchmark::State& run) { rivalActAt(run, Difficulty::Easy); }
void BM_RivalActMedium(benchmark::State& run) { rivalActAt(run, Difficulty::Medium); }
void BM_RivalActHard(benchmark::State& run) { rivalActAt(run, Difficulty::Hard); }
void BM_RivalActVeryHard(benchmark::State& run) { rivalActAt(run, Difficulty::VeryHard); }

void BM_TickWithFiveHardRivals(benchmark::State& run) {
    installRivalAi();
    std::vector<Impact> impacts;
    timedOnCopies(run, bench::heavyState(Difficulty::Hard), [&](GameState& state) {
        impacts.clear();
        state.stepTick(impacts);
    });
    installRivalHooks({});
}

// The same tick with no rival acting, to tell the simulation's share from the rivals'.
void BM_TickWithoutRivals(benchmark::State& run) {
    installRivalHooks({});
    std::vector<Impact> impacts;
    timedOnCopies(run, bench::heavyState(Difficulty::Hard), [&](GameState& state) {
        impacts.clear();
        state.stepTick(impacts);
    });
}

BENCHMARK(BM_RivalActEasy)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RivalActMedium)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RivalActHard)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RivalActVeryHard)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickWithFiveHardRivals)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickWithoutRivals)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vandrel
