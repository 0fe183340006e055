// Galaxy generation against the bare cost of the random draws it makes: a fresh engine
// seeded the same way and asked for as many outputs as the generator consumes. The draws
// are timed twice: on the standard library's engine (drawsOnly) and on the one the
// generator uses (engineDrawsOnly), which gives the same numbers more cheaply.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "mapgen/generator.h"
#include "mapgen/map_spec.h"

namespace vandrel {
namespace {

MapSettings benchSettings(int32_t planets, int32_t density) {
    MapSettings s;
    s.seed = 12345;
    s.planetCount = planets;
    s.density = density;
    s.rivalCount = 3;
    s.crownCount = 2;
    return s;
}

void generate(benchmark::State& state, int32_t planets, int32_t density) {
    const MapSettings s = benchSettings(planets, density);
    for (auto _ : state) benchmark::DoNotOptimize(generatePlanets(s));
    state.counters["draws"] = double(generatorDraws(s));
}

template <class Engine>
void drawsOn(benchmark::State& state, int32_t planets, int32_t density) {
    const MapSettings s = benchSettings(planets, density);
    const int64_t draws = generatorDraws(s);
    for (auto _ : state) {
        Engine rng(s.seed);
        uint32_t sink = 0;
        for (int64_t i = 0; i < draws; ++i) sink ^= uint32_t(rng());
        benchmark::DoNotOptimize(sink);
    }
    state.counters["draws"] = double(draws);
}

// The same over 64 seeds in turn, as when a list of maps is drawn. With one seed the
// processor learns by heart the branches that depend on the draws: the standard library
// engine's (its state update branches on each word's lowest bit; ours has none) and the
// generator's accept-or-reject, wherever they fit its predictor; no new map lets it.
constexpr uint32_t kSeeds = 64;

void generateSeeds(benchmark::State& state, int32_t planets, int32_t density) {
    MapSettings s = benchSettings(planets, density);
    int64_t draws = 0;
    for (uint32_t i = 0; i < kSeeds; ++i) {
        s.seed = 12345 + i;
        draws += generatorDraws(s);
    }
    uint32_t i = 0;
    for (auto _ : state) {
        s.seed = 12345 + i++ % kSeeds;
        benchmark::DoNotOptimize(generatePlanets(s));
    }
    state.counters["draws"] = double(draws) / kSeeds;
}

template <class Engine>
void drawsOnSeeds(benchmark::State& state, int32_t planets, int32_t density) {
    MapSettings s = benchSettings(planets, density);
    std::vector<int64_t> draws;
    for (uint32_t i = 0; i < kSeeds; ++i) {
        s.seed = 12345 + i;
        draws.push_back(generatorDraws(s));
    }
    uint32_t i = 0;
    for (auto _ : state) {
        const uint32_t n = i++ % kSeeds;
        const int64_t count = draws[n];
        Engine rng(12345 + n);
        uint32_t sink = 0;
        for (int64_t d = 0; d < count; ++d) sink ^= uint32_t(rng());
        benchmark::DoNotOptimize(sink);
    }
    state.counters["draws"] = double(std::accumulate(draws.begin(), draws.end(), int64_t(0))) / kSeeds;
}

void drawsOnly(benchmark::State& state, int32_t planets, int32_t density) {
    drawsOn<std::mt19937>(state, planets, density);
}
void engineDrawsOnly(benchmark::State& state, int32_t planets, int32_t density) {
    drawsOn<Mt19937>(state, planets, density);
}
void drawsOnlySeeds(benchmark::State& state, int32_t planets, int32_t density) {
    drawsOnSeeds<std::mt19937>(state, planets, density);
}
void engineDrawsOnlySeeds(benchmark::State& state, int32_t planets, int32_t density) {
    drawsOnSeeds<Mt19937>(state, planets, density);
}

BENCHMARK_CAPTURE(generate, planets60Density0, 60, 0);
BENCHMARK_CAPTURE(drawsOnly, planets60Density0, 60, 0);
BENCHMARK_CAPTURE(engineDrawsOnly, planets60Density0, 60, 0);
BENCHMARK_CAPTURE(generate, planets16Density50, 16, 50);
BENCHMARK_CAPTURE(drawsOnly, planets16Density50, 16, 50);
BENCHMARK_CAPTURE(engineDrawsOnly, planets16Density50, 16, 50);
BENCHMARK_CAPTURE(generate, planets7Density50, 7, 50);
BENCHMARK_CAPTURE(drawsOnly, planets7Density50, 7, 50);
BENCHMARK_CAPTURE(engineDrawsOnly, planets7Density50, 7, 50);
BENCHMARK_CAPTURE(generateSeeds, planets60Density0, 60, 0);
BENCHMARK_CAPTURE(drawsOnlySeeds, planets60Density0, 60, 0);
BENCHMARK_CAPTURE(engineDrawsOnlySeeds, planets60Density0, 60, 0);
BENCHMARK_CAPTURE(generateSeeds, planets16Density50, 16, 50);
BENCHMARK_CAPTURE(drawsOnlySeeds, planets16Density50, 16, 50);
BENCHMARK_CAPTURE(engineDrawsOnlySeeds, planets16Density50, 16, 50);

}  // namespace
}  // namespace vandrel
