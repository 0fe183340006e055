// Galaxy generation against the bare cost of the random draws it makes: a fresh engine
// seeded the same way and asked for as many outputs as the generator consumes.
#include <benchmark/benchmark.h>

#include <cstdint>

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

void drawsOnly(benchmark::State& state, int32_t planets, int32_t density) {
    const MapSettings s = benchSettings(planets, density);
    const int64_t draws = generatorDraws(s);
    for (auto _ : state) {
        Mt19937 rng(s.seed);
        uint32_t sink = 0;
        for (int64_t i = 0; i < draws; ++i) sink ^= uint32_t(rng());
        benchmark::DoNotOptimize(sink);
    }
    state.counters["draws"] = double(draws);
}

BENCHMARK_CAPTURE(generate, planets60Density0, 60, 0);
BENCHMARK_CAPTURE(drawsOnly, planets60Density0, 60, 0);
BENCHMARK_CAPTURE(generate, planets16Density50, 16, 50);
BENCHMARK_CAPTURE(drawsOnly, planets16Density50, 16, 50);
BENCHMARK_CAPTURE(generate, planets7Density50, 7, 50);
BENCHMARK_CAPTURE(drawsOnly, planets7Density50, 7, 50);

}  // namespace
}  // namespace vandrel
