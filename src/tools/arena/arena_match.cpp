#include "tools/arena/arena_match.h"

#include <chrono>

#include "ai/rival_ai.h"
#include "mapgen/map_start.h"

namespace vandrel {

namespace {

struct MatchContext {
    std::vector<Difficulty> seatLevels;
    std::array<std::vector<float>, 4>* callMicros = nullptr;
};

thread_local MatchContext* currentMatch = nullptr;

Difficulty levelOf(int32_t seat) { return currentMatch->seatLevels.at(size_t(seat)); }

bool ownsPlanet(const GameState& state, int32_t seat) {
    for (const Planet& p : state.planets)
        if (p.owner == seat) return true;
    return false;
}

template <class Call>
void timed(Difficulty level, Call call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    (*currentMatch->callMicros)[size_t(level)].push_back(float(spent.count()));
}

// Orders of one seat for this commit, on the seat's own schedule. A seat without planets can
// launch nothing, so the AI is not asked.
std::vector<Fleet> seatTurnOrders(const GameState& state, int32_t seat, const std::vector<FleetOrder>& queued) {
    const Difficulty level = levelOf(seat);
    if ((level == Difficulty::Easy && state.turnNumber() % 2 == 0) || !ownsPlanet(state, seat)) {
        // Only the order fields are read back.
        std::vector<Fleet> orders;
        for (const FleetOrder& o : queued) orders.push_back({o.seat, o.source, o.target, o.ships, state.tick, state.tick});
        return orders;
    }
    std::vector<Fleet> orders;
    timed(level, [&] { orders = rivalTurnOrders(state, seat, level, queued); });
    return orders;
}

// Seat 1 is beaten but others play on: the state is driven from here from now on, as a
// replay or a server drives a state the local player only watches.
void watchWithoutSeatOne(GameState& state) {
    state.remote = true;
    state.localDefeated = false;
}

// A commit of a watched state: what commitTurn does when it gathers orders.
void commitWatched(GameState& state) {
    const int32_t seatCount = state.rivalCount + 1;
    std::vector<std::vector<Fleet>> orders(size_t(seatCount) + 1);
    for (int32_t seat = 2; seat <= seatCount; ++seat) orders[size_t(seat)] = seatTurnOrders(state, seat, {});
    const int64_t first = state.turnNumber() % seatCount;
    for (int32_t i = 0; i < seatCount; ++i)
        for (const Fleet& f : orders[size_t((first + i) % seatCount + 1)]) state.launch(f.seat, f.source, f.target, f.ships);
    state.startResolving();
}

void playTurnBased(GameState& state, int32_t maxTurns) {
    while (!state.gameOver && state.turnNumber() < maxTurns) {
        const int64_t turnEnd = state.tick + kTurnTicks;
        if (state.remote) {
            commitWatched(state);
        } else {
            // Seat 1 plans on the state every rival's planning copy starts from.
            for (const Fleet& f : seatTurnOrders(state, 1, {})) state.launch(f.seat, f.source, f.target, f.ships);
            state.commitTurn();
        }
        state.advance(kTurnTicks * 100);
        if (state.localDefeated && !state.gameOver) {
            watchWithoutSeatOne(state);
            state.resolveTicksLeft = int32_t(turnEnd - state.tick);
            state.advance((turnEnd - state.tick) * 100);
        }
    }
}

void playRealTime(GameState& state, int32_t maxTurns) {
    const int64_t cap = int64_t(maxTurns) * kTurnTicks;
    const int32_t seatCount = state.rivalCount + 1;
    std::vector<Impact> impacts;
    while (!state.gameOver && state.tick < cap) {
        impacts.clear();
        state.stepTick(impacts);
        if (state.localDefeated && !state.gameOver) watchWithoutSeatOne(state);
        if (state.gameOver) break;
        // The rivals in seat order, as the tick itself would run them, then seat 1.
        for (int32_t k = 0; k < seatCount; ++k) {
            const int32_t seat = k + 1 < seatCount ? k + 2 : 1;
            const Difficulty level = levelOf(seat);
            if (!rivalActsAt(state.tick, level) || !ownsPlanet(state, seat)) continue;
            timed(level, [&] { rivalAct(state, seat, level); });
        }
    }
}

}  // namespace

void installArenaHooks() {
    installRivalHooks({nullptr, [](const GameState& state, int32_t seat, Difficulty, const std::vector<FleetOrder>& queued) {
                           return seatTurnOrders(state, seat, queued);
                       }});
}

ArenaMatchResult playArenaMatch(const MapSettings& settings, const std::vector<Difficulty>& levels, size_t rotation,
                                int32_t maxTurns) {
    GameState state = startState(MapSpec::fromSettings(settings));
    return playArenaState(state, levels, rotation, maxTurns);
}

ArenaMatchResult playArenaState(GameState& state, const std::vector<Difficulty>& levels, size_t rotation,
                                int32_t maxTurns) {
    // Any level but Easy makes the simulation gather orders every turn; each seat's own pace
    // is kept here.
    state.difficulty = Difficulty::Hard;
    ArenaMatchResult result;
    result.seatLevels.assign(size_t(state.rivalCount) + 2, levels.front());
    for (size_t seat = 1; seat < result.seatLevels.size(); ++seat)
        result.seatLevels[seat] = levels[(seat - 1 + rotation) % levels.size()];

    MatchContext context{result.seatLevels, &result.callMicros};
    currentMatch = &context;
    if (state.mode == MatchMode::TurnBased)
        playTurnBased(state, maxTurns);
    else
        playRealTime(state, maxTurns);
    currentMatch = nullptr;

    result.winner = state.gameOver ? state.winner : 0;
    result.ticks = state.tick;
    return result;
}

}  // namespace vandrel
