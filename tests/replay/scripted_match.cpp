#include "scripted_match.h"

#include <vector>

#include "ai/rival_ai.h"
#include "sim/game_state.h"
#include "sim/random.h"
#include "sim/snapshot.h"

namespace vandrel::test {

namespace {

GameState startingState(Mt19937& rng, const ScriptedShape& shape) {
    std::vector<Planet> planets;
    const int32_t columns = 8;
    for (int32_t i = 0; i < shape.planets; ++i) {
        Planet p;
        p.name = "World " + std::to_string(i);
        p.x = (i % columns) * 120 + uniformInt(rng, -25, 25);
        p.y = (i / columns) * 120 + uniformInt(rng, -25, 25);
        p.owner = i < shape.seats ? 1 + i : 0;
        // Seat 1 starts stronger, so the script's plain play lasts against the rivals.
        p.ships = p.owner == 1 ? 250 : p.owner != 0 ? 60 : uniformInt(rng, 3, 30);
        p.production = p.owner == 1 ? 9 : p.owner != 0 ? 5 : uniformInt(rng, 1, 5);
        planets.push_back(p);
    }
    std::vector<HazardField> fields;
    for (int32_t i = 0; i < shape.fields; ++i) {
        HazardField f;
        f.id = "f" + std::to_string(i);
        f.name = "Field " + std::to_string(i);
        f.x = uniformInt(rng, 60, columns * 120 - 60);
        f.y = uniformInt(rng, 60, (shape.planets / columns) * 120);
        f.radius = uniformInt(rng, 25, 55);
        f.loss = uniformInt(rng, 5, 30);
        f.pull = i % 3 == 0 ? uniformInt(rng, 20, 70) : 0;
        f.coreRadius = i % 4 == 3 ? 6 : 0;
        f.kind = f.coreRadius != 0 ? "vortex" : "asteroids";
        fields.push_back(f);
    }
    return GameState(shape.mode, shape.difficulty, std::move(planets), std::move(fields));
}

// Seat 1's script: from its strongest planet, half the ships to a random planet of another
// seat that half of them would take, or to a random planet of its own to spread out.
void sendSomething(Mt19937& rng, GameState& state) {
    uint64_t source = 0;
    bool found = false;
    for (uint64_t i = 0; i < state.planets.size(); ++i) {
        const Planet& p = state.planets[i];
        if (p.owner == 1 && (!found || p.ships > state.planets[source].ships)) source = i, found = true;
    }
    if (!found || state.planets[source].ships < 4) return;
    const int32_t half = state.planets[source].ships / 2;
    std::vector<uint64_t> targets;
    for (uint64_t i = 0; i < state.planets.size(); ++i)
        if (i != source && (state.planets[i].owner == 1) == (uniformInt(rng, 0, 4) == 0) &&
            state.planets[i].ships + 3 < half)
            targets.push_back(i);
    if (targets.empty()) return;
    state.launch(1, source, targets[size_t(uniformInt(rng, 0, int32_t(targets.size()) - 1))], half);
}

}  // namespace

ScriptedMatch playScriptedMatch(const ScriptedShape& shape) {
    installRivalAi();
    Mt19937 rng(shape.seed);
    GameState state = startingState(rng, shape);
    ScriptedMatch match;
    recordFrame(match.recorder, state);
    const auto keepLive = [&] { match.live[state.tick] = writeSnapshot(state); };
    keepLive();
    const bool realTime = shape.mode == MatchMode::RealTime;
    while (state.tick < shape.ticks && !state.gameOver && !state.localDefeated) {
        if (realTime) {
            if (uniformInt(rng, 0, 6) == 0) {
                sendSomething(rng, state);
                recordFrame(match.recorder, state);
                keepLive();
            }
        } else {
            for (int i = uniformInt(rng, 0, 3); i > 0; --i) sendSomething(rng, state);
            state.commitTurn();
            recordFrame(match.recorder, state);
            keepLive();
        }
        // One tick a step, as the match clock feeds it.
        do {
            const int64_t before = state.tick;
            const std::vector<Impact> impacts = state.advance(100);
            if (state.tick != before) recordTick(match.recorder, state, impacts);
            keepLive();
        } while (!realTime && state.resolveTicksLeft > 0);
    }
    // A match cut short by the script ends with a frame of where it stopped, as a finished one does.
    recordFrame(match.recorder, state);
    match.victory = state.gameOver && state.winner == 1;
    return match;
}

}  // namespace vandrel::test
