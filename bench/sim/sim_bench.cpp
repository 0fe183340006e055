// The simulation's per-frame and per-tick costs on a full map: 60 planets, 16 hazard fields
// and 1,000 fleets in flight.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "sim/game_state.h"
#include "sim/random.h"

namespace vandrel {
namespace {

// 60 planets on a 10 x 6 grid, 110 apart and jittered by at most 6 (so at least 98 apart),
// held by six seats and neutrals, with garrisons large enough that no planet changes hands.
std::vector<Planet> fullMapPlanets(Mt19937& rng) {
    std::vector<Planet> planets;
    for (int i = 0; i < 60; ++i) {
        Planet p;
        p.name = "Planet " + std::to_string(i);
        p.x = (i % 10) * 110 + uniformInt(rng, -6, 6);
        p.y = (i / 10) * 110 + uniformInt(rng, -6, 6);
        p.owner = i % 3 == 2 ? 0 : 1 + i % 6;
        p.ships = 1000000;
        p.production = uniformInt(rng, 1, 5);
        planets.push_back(p);
    }
    return planets;
}

// Six loss belts, five pulling fields (some with loss) and five vortex cores.
std::vector<HazardField> sixteenFields(Mt19937& rng) {
    std::vector<HazardField> fields;
    for (int i = 0; i < 16; ++i) {
        HazardField f;
        f.id = "f" + std::to_string(i);
        f.name = "Field " + std::to_string(i);
        f.x = uniformInt(rng, 0, 990);
        f.y = uniformInt(rng, 0, 550);
        if (i < 6) {
            f.kind = "asteroids";
            f.radius = uniformInt(rng, 40, 120);
            f.loss = uniformInt(rng, 5, 40);
        } else if (i < 11) {
            f.kind = "asteroids";
            f.radius = uniformInt(rng, 60, 150);
            f.pull = uniformInt(rng, 20, 80);
            f.loss = uniformInt(rng, 0, 15);
        } else {
            f.kind = "vortex";
            f.radius = uniformInt(rng, 50, 120);
            f.coreRadius = uniformInt(rng, 10, 25);
            f.pull = uniformInt(rng, 0, 60);
        }
        fields.push_back(f);
    }
    return fields;
}

GameState emptyFullMap() {
    Mt19937 rng(20261220u);
    std::vector<Planet> planets = fullMapPlanets(rng);
    std::vector<HazardField> fields = sixteenFields(rng);
    return GameState(MatchMode::RealTime, Difficulty::Medium, std::move(planets), std::move(fields));
}

// Fleets launched in batches over the ticks before, so that their positions and arrivals are
// spread out as in a running match; routes of the pairs in use are cached.
GameState fullMapInFlight() {
    GameState s = emptyFullMap();
    Mt19937 rng(77u);
    std::vector<Impact> impacts;
    while (s.fleets.size() < 1000) {
        for (int n = 0; n < 60 && s.fleets.size() < 1000; ++n) {
            const uint64_t source = uint64_t(uniformInt(rng, 0, 59));
            const uint64_t target = uint64_t(uniformInt(rng, 0, 59));
            s.launch(s.planets[source].owner, source, target, uniformInt(rng, 1, 50));
        }
        if (s.fleets.size() < 1000) s.stepTick(impacts);
    }
    return s;
}

const GameState& inFlight() {
    static const GameState state = fullMapInFlight();
    return state;
}

// One tick for 1,000 fleets. The state is refreshed from the template every 10 ticks (outside
// the timing), so the fleet count stays between about 900 and 1,000.
void BM_StepTick(benchmark::State& bench) {
    GameState s = inFlight();
    std::vector<Impact> impacts;
    int sinceRefresh = 0;
    for (auto _ : bench) {
        if (sinceRefresh == 10) {
            bench.PauseTiming();
            s = inFlight();
            sinceRefresh = 0;
            bench.ResumeTiming();
        }
        impacts.clear();
        s.stepTick(impacts);
        ++sinceRefresh;
        benchmark::DoNotOptimize(impacts.data());
    }
    bench.counters["fleets"] = double(s.fleets.size());
}
BENCHMARK(BM_StepTick)->Unit(benchmark::kMicrosecond);

// The full prediction pass for every fleet, as after each tick.
void BM_PredictionFullPass(benchmark::State& bench) {
    GameState s = inFlight();
    for (auto _ : bench) {
        s.clearArrivalCache();
        benchmark::DoNotOptimize(s.predictedArrivalShips(size_t(0)));
    }
}
BENCHMARK(BM_PredictionFullPass)->Unit(benchmark::kMicrosecond);

// One prediction from a filled cache, as drawing asks every frame for each fleet.
void BM_PredictionWarm(benchmark::State& bench) {
    GameState s = inFlight();
    s.predictedArrivalShips(size_t(0));
    size_t i = 0;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(s.predictedArrivalShips(i));
        i = (i + 1) % s.fleets.size();
    }
}
BENCHMARK(BM_PredictionWarm);

// A send preview: a fleet that is not in flight yet, predicted after all that are.
void BM_PredictionProbe(benchmark::State& bench) {
    GameState s = inFlight();
    s.predictedArrivalShips(size_t(0));
    std::vector<Fleet> probes;
    for (uint64_t source = 0; source < 60; ++source) {
        const uint64_t target = (source * 37 + 11) % 60;
        if (target == source) continue;
        probes.push_back({s.planets[source].owner == 0 ? 1 : s.planets[source].owner, source, target, 40, s.tick,
                          s.tick + s.travelTicks(source, target)});
    }
    size_t i = 0;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(s.predictedArrivalShips(probes[i]));
        i = (i + 1) % probes.size();
    }
}
BENCHMARK(BM_PredictionProbe);

// Every route of a fresh match: all 3,600 ordered pairs.
void BM_AllRoutes(benchmark::State& bench) {
    const GameState empty = emptyFullMap();
    GameState s;
    for (auto _ : bench) {
        bench.PauseTiming();
        s = empty;
        bench.ResumeTiming();
        for (uint64_t source = 0; source < 60; ++source)
            for (uint64_t target = 0; target < 60; ++target) benchmark::DoNotOptimize(&s.route(source, target));
    }
    bench.counters["lost"] = [&] {
        int lost = 0;
        for (const auto& [pair, route] : s.routeCache) lost += route.lost;
        return double(lost);
    }();
}
BENCHMARK(BM_AllRoutes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vandrel
