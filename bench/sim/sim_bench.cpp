// The simulation's per-frame and per-tick costs on a full map: 60 planets, 16 hazard fields
// and 1,000 fleets in flight.
#include <benchmark/benchmark.h>

#include <map>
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
// spread out as in a running match; routes of the pairs in use are cached. Bigger counts
// launch bigger batches, since fleets land after about 60 ticks.
GameState fullMapInFlight(size_t count = 1000) {
    GameState s = emptyFullMap();
    Mt19937 rng(77u);
    const size_t batch = count <= 1000 ? 60 : count / 16;
    std::vector<Impact> impacts;
    while (s.fleets.size() < count) {
        for (size_t n = 0; n < batch && s.fleets.size() < count; ++n) {
            const uint64_t source = uint64_t(uniformInt(rng, 0, 59));
            const uint64_t target = uint64_t(uniformInt(rng, 0, 59));
            s.launch(s.planets[source].owner, source, target, uniformInt(rng, 1, 50));
        }
        if (s.fleets.size() < count) s.stepTick(impacts);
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

// Empties the cache and makes the next pass predict every seat again, as after each tick.
void forgetPredictions(GameState& s) {
    s.clearArrivalCache();
    s.arrivalMemo.valid = false;
}

// The full prediction pass for every fleet, as after each tick.
void BM_PredictionFullPass(benchmark::State& bench) {
    GameState s = inFlight();
    for (auto _ : bench) {
        forgetPredictions(s);
        benchmark::DoNotOptimize(s.predictedArrivalShips(size_t(0)));
    }
}
BENCHMARK(BM_PredictionFullPass)->Unit(benchmark::kMicrosecond);

// The pass after one seat launched, as between a rival's plans: only that seat is predicted again.
void BM_PredictionAfterOneSeatLaunched(benchmark::State& bench) {
    const GameState& start = inFlight();
    GameState s = start;
    s.predictedArrivalShips(size_t(0));
    int launches = 0;
    for (auto _ : bench) {
        if (launches == 100) {
            bench.PauseTiming();
            s = start;
            s.predictedArrivalShips(size_t(0));
            launches = 0;
            bench.ResumeTiming();
        }
        s.launch(2, 1, uint64_t(21 + launches % 30), 1);
        ++launches;
        benchmark::DoNotOptimize(s.predictedArrivalShips(size_t(0)));
    }
}
BENCHMARK(BM_PredictionAfterOneSeatLaunched)->Unit(benchmark::kMicrosecond);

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

// The same two costs over fleet counts, per fleet, to show how they grow. Every state is
// built like the 1,000-fleet one; stepTick runs 10 ticks from each copy.
const GameState& inFlightCount(size_t count) {
    static std::map<size_t, GameState> states;
    auto it = states.find(count);
    if (it == states.end()) it = states.emplace(count, fullMapInFlight(count)).first;
    return it->second;
}

void BM_StepTickByFleets(benchmark::State& bench) {
    const GameState& start = inFlightCount(size_t(bench.range(0)));
    GameState s = start;
    std::vector<Impact> impacts;
    int sinceRefresh = 10;
    double stepped = 0;
    for (auto _ : bench) {
        if (sinceRefresh == 10) {
            bench.PauseTiming();
            s = start;
            // A copy starts with an empty route index; a running match has a full one.
            for (const Fleet& f : s.fleets) s.route(f.source, f.target);
            sinceRefresh = 0;
            bench.ResumeTiming();
        }
        stepped += double(s.fleets.size());
        impacts.clear();
        s.stepTick(impacts);
        ++sinceRefresh;
        benchmark::DoNotOptimize(impacts.data());
    }
    bench.counters["fleets"] = double(start.fleets.size());
    bench.counters["per_fleet"] = benchmark::Counter(stepped, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepTickByFleets)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_PredictionFullPassByFleets(benchmark::State& bench) {
    GameState s = inFlightCount(size_t(bench.range(0)));
    for (auto _ : bench) {
        forgetPredictions(s);
        benchmark::DoNotOptimize(s.predictedArrivalShips(size_t(0)));
    }
    bench.counters["fleets"] = double(s.fleets.size());
    bench.counters["per_fleet"] = benchmark::Counter(double(s.fleets.size()) * double(bench.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PredictionFullPassByFleets)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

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
