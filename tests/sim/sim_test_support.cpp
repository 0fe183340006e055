/*
 * Builds the planets, fields and states that the simulation tests work on, and splits or rejoins
 * snapshot text. The simple builders fill in one value from their arguments, while randomBattle
 * combines them into a whole map and then alternates launches with ticks. One generator seeded by
 * the caller drives every random choice there, so adding, removing or moving a draw changes the
 * battles that existing seeds stand for.
 */
#include "sim_test_support.h"

#include <utility>

namespace vandrel::test {

Planet planet(std::string name, int32_t x, int32_t y, int32_t owner, int32_t ships,
              int32_t production) {
    Planet p;
    p.name = std::move(name);
    p.x = x;
    p.y = y;
    p.owner = owner;
    p.ships = ships;
    p.production = production;
    return p;
}

HazardField field(std::string tag, int32_t x, int32_t y, int32_t radius, int32_t pull,
                  int32_t coreRadius, int32_t loss) {
    HazardField f;
    f.id = tag;
    f.name = "Field " + tag;
    // The kind follows from the core alone, so a field with pull but no core is still labelled
    // asteroids.
    f.kind = coreRadius > 0 ? "vortex" : "asteroids";
    f.x = x;
    f.y = y;
    f.radius = radius;
    f.pull = pull;
    f.coreRadius = coreRadius;
    f.loss = loss;
    return f;
}

GameState makeState(MatchMode mode, std::vector<Planet> planets, std::vector<HazardField> fields,
                    Difficulty difficulty) {
    return GameState(mode, difficulty, std::move(planets), std::move(fields));
}

GameState smallDuel(MatchMode mode) {
    return makeState(mode, {planet("A", 0, 0, 1, 10), planet("B", 70, 0, 2, 10), planet("C", 0, 70, 0, 10)});
}

std::vector<Impact> stepTicks(GameState& state, int count) {
    std::vector<Impact> impacts;
    for (int i = 0; i < count; ++i) state.stepTick(impacts);
    return impacts;
}

// Empty tokens are kept: two spaces in a row give an empty string between them, and an empty text
// gives one empty token rather than none.
std::vector<std::string> tokens(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Joins the first `count` parts, or all of them if there are fewer; a count of 0 gives an empty
// text.
std::string joinTokens(const std::vector<std::string>& parts, size_t count) {
    std::string out;
    for (size_t i = 0; i < count && i < parts.size(); ++i) {
        if (i) out += ' ';
        out += parts[i];
    }
    return out;
}

}  // namespace vandrel::test

#include <set>
#include <tuple>

#include "sim/random.h"

namespace vandrel::test {

GameState randomBattle(uint32_t seed, int launchTicks) {
    Mt19937 rng(seed);
    const int planetCount = uniformInt(rng, 6, 20);
    const int seats = uniformInt(rng, 2, 4);
    // Distinct cells of a 10 x 10 grid, 100 apart, jittered by at most 15.
    std::vector<int> cells(100);
    for (int i = 0; i < 100; ++i) cells[size_t(i)] = i;
    shuffleList(rng, cells);
    std::vector<Planet> planets;
    for (int i = 0; i < planetCount; ++i) {
        const int cell = cells[size_t(i)];
        // The first planets go to seats 1, 2 and so on, so every seat owns at least one; the rest
        // may also be neutral.
        const int32_t owner = i < seats ? i + 1 : uniformInt(rng, 0, seats);
        // With the default 10 launch ticks, at most 10 * 25 * 400 = 100000 ships are ever
        // launched, far below one garrison of 1000000. Raising the fleet sizes or the launch ticks
        // a lot would break the promise that no planet changes hands.
        planets.push_back(planet("P " + std::to_string(i), (cell % 10) * 100 + uniformInt(rng, -15, 15),
                                 (cell / 10) * 100 + uniformInt(rng, -15, 15), owner, 1000000,
                                 uniformInt(rng, 1, 5)));
    }
    std::vector<HazardField> fields;
    const int fieldCount = uniformInt(rng, 1, 8);
    for (int i = 0; i < fieldCount; ++i) {
        const int32_t radius = uniformInt(rng, 20, 250);
        int32_t pull = 0, core = 0, loss = 0;
        // Each branch makes at least one of loss, pull and core nonzero, because the snapshot
        // reader rejects a field without rules.
        switch (uniformInt(rng, 0, 3)) {
            case 0: loss = uniformInt(rng, 1, 100); break;
            case 1: pull = uniformInt(rng, 1, 100); loss = uniformInt(rng, 0, 40); break;
            case 2: core = uniformInt(rng, 1, radius / 3 + 1); pull = uniformInt(rng, 0, 100); break;
            default: loss = uniformInt(rng, 1, 30); core = uniformInt(rng, 0, 5); break;
        }
        fields.push_back(field("f" + std::to_string(i), uniformInt(rng, -50, 950), uniformInt(rng, -50, 950),
                               radius, pull, core, loss));
    }
    GameState s(MatchMode::RealTime, Difficulty::Medium, std::move(planets), std::move(fields));
    for (int t = 0; t < launchTicks; ++t) {
        // Starts empty on each tick, so a route can be used again on the next tick but not twice
        // on the same one.
        std::set<std::tuple<int32_t, uint64_t, uint64_t>> used;
        const int launches = uniformInt(rng, 2, 25);
        for (int n = 0; n < launches; ++n) {
            const uint64_t source = uint64_t(uniformInt(rng, 0, planetCount - 1));
            const uint64_t target = uint64_t(uniformInt(rng, 0, planetCount - 1));
            const int32_t seat = s.planets[source].owner;
            // Neutral planets cannot launch. The owner comparison also drops the case where source
            // and target are the same planet.
            if (seat == 0 || s.planets[target].owner == seat) continue;
            if (!used.insert({seat, source, target}).second) continue;
            const int32_t ships = uniformInt(rng, 0, 3) == 0 ? uniformInt(rng, 50, 400) : uniformInt(rng, 1, 30);
            s.launch(seat, source, target, ships);
        }
        // No tick follows the last round of launches, so those fleets are still at their launch
        // tick when the state is returned.
        if (t + 1 < launchTicks) {
            std::vector<Impact> ignored;
            s.stepTick(ignored);
        }
    }
    return s;
}

}  // namespace vandrel::test
