/*
 * Builds a crowded game position from a seed, then plays it forward until enough fleets are in the
 * air. One random engine runs through the planets, the fields and the launches, so adding or
 * removing a draw changes what comes after it. The rival hooks are saved and cleared before the
 * state is built, and put back once the last tick has been stepped.
 */
#include "heavy_state.h"

#include <string>
#include <vector>

#include "sim/random.h"

namespace vandrel::bench {

namespace {

std::vector<Planet> busyPlanets(Mt19937& rng, const BusyShape& shape) {
    std::vector<Planet> planets;
    // Integer division: 60 planets give 36 owned ones, dealt out by i % seats, so six seats hold
    // six each. The rest get owner 0.
    const int32_t owned = shape.planets * 6 / 10;
    for (int32_t i = 0; i < shape.planets; ++i) {
        Planet p;
        p.name = "P" + std::to_string(i);
        p.x = (i % 10) * 130 + uniformInt(rng, -30, 30);
        p.y = (i / 10) * 130 + uniformInt(rng, -30, 30);
        p.owner = i < owned ? 1 + i % shape.seats : 0;
        p.ships = p.owner != 0 ? uniformInt(rng, 30, 400) : uniformInt(rng, 0, 40);
        p.production = uniformInt(rng, 0, 7);
        planets.push_back(p);
    }
    return planets;
}

std::vector<HazardField> busyFields(Mt19937& rng, const BusyShape& shape) {
    std::vector<HazardField> fields;
    for (int32_t i = 0; i < shape.fields; ++i) {
        HazardField f;
        f.id = "f" + std::to_string(i);
        f.name = "Field " + std::to_string(i);
        f.x = (i % 4) * 300 + 130 + uniformInt(rng, -40, 40);
        f.y = (i / 4) * 180 + 60 + uniformInt(rng, -40, 40);
        f.radius = uniformInt(rng, 25, 60);
        f.loss = uniformInt(rng, 5, 35);
        f.pull = i % 3 == 0 ? uniformInt(rng, 20, 80) : 0;
        // Of sixteen fields, 0, 5, 10 and 15 get a core and so become vortices. Pull follows i % 3
        // instead, so field 5 is a vortex without pull.
        f.coreRadius = i % 5 == 0 ? 8 : 0;
        f.kind = f.coreRadius != 0 ? "vortex" : "asteroids";
        fields.push_back(f);
    }
    return fields;
}

}  // namespace

GameState busyState(const BusyShape& shape, Difficulty difficulty) {
    const RivalHooks installed = rivalHooks();
    installRivalHooks({});
    Mt19937 rng(shape.seed);
    GameState state(MatchMode::RealTime, difficulty, busyPlanets(rng, shape), busyFields(rng, shape));
    const uint64_t count = state.planets.size();
    for (uint64_t s = 0; s < count; ++s)
        for (uint64_t t = 0; t < count; ++t)
            if (s != t) state.route(s, t);
    std::vector<Impact> impacts;
    // Stopping takes both conditions: with a period of 25, enough fleets at tick 30 still means
    // flying on to tick 49. A finished game ends the loop whatever the fleet count.
    while (!state.gameOver && (state.fleets.size() < shape.fleets || (state.tick + 1) % shape.rivalPeriod != 0)) {
        for (int launches = 0; launches < 12; ++launches) {
            const uint64_t source = uint64_t(uniformInt(rng, 0, int32_t(count) - 1));
            const uint64_t target = uint64_t(uniformInt(rng, 0, int32_t(count) - 1));
            const Planet& from = state.planets[source];
            // Below 4 ships, ships / 4 is 0 and the draw starting at 1 would have an empty range.
            if (from.owner == 0 || from.ships < 4) continue;
            state.launch(from.owner, source, target, uniformInt(rng, 1, from.ships / 4));
        }
        state.stepTick(impacts);
    }
    installRivalHooks(installed);
    return state;
}

GameState heavyState(Difficulty difficulty) {
    BusyShape shape;
    shape.seed = 20261220u;
    return busyState(shape, difficulty);
}

}  // namespace vandrel::bench
