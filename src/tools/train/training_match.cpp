/*
 * Plays a match by planning seat 1 in its own loop, while the other seat's orders come through the
 * turn-order hook. Both paths end in one function that picks the network or the fixed level and
 * reports to the observer. The players and the observer reach the hook through thread-local
 * pointers, which are set only while a match runs.
 */
#include "training_match.h"

#include "ai/rival_ai.h"
#include "mapgen/map_start.h"
#include "sim/random.h"

namespace vandrel {

namespace {

// Thread-local, so matches on different threads do not see each other's players. The pointers
// refer to a local array and a parameter of playTrainingMatch and must not outlive that call.
thread_local const SeatPlayer* seatPlayers = nullptr;  // index by seat; seats 1 and 2
thread_local const TurnObserver* turnObserver = nullptr;

std::vector<Fleet> ordersFor(const GameState& state, int32_t seat, const std::vector<FleetOrder>& queued) {
    const SeatPlayer& player = seatPlayers[seat];
    const std::vector<Fleet> orders =
        player.net ? turnOrdersOnCopy(state, queued, [&](GameState& copy) { veryHardMove(copy, seat, *player.net); })
                   : rivalTurnOrders(state, seat, player.level, queued);
    if (turnObserver && *turnObserver) (*turnObserver)(state, seat, orders);
    return orders;
}


// Ships in flight count like ships at home, and a point of production counts as ten ships: a
// planet with 20 ships and production 3 adds 50.
double ownedStrength(const GameState& state, int32_t seat) {
    double strength = 0;
    for (const Planet& p : state.planets)
        if (p.owner == seat) strength += p.ships + 10.0 * p.production;
    for (const Fleet& f : state.fleets)
        if (f.seat == seat) strength += f.ships;
    return strength;
}

}  // namespace

std::vector<Fleet> trainingTurnOrders(const GameState& state, int32_t seat, Difficulty,
                                      const std::vector<FleetOrder>& queued) {
    return ordersFor(state, seat, queued);
}

MapSettings eligibleMap(uint32_t seed) {
    Mt19937 rng(seed);
    MapSettings s;
    // The order of these draws is part of the result: moving or adding one changes the map that a
    // given seed yields.
    s.seed = uint32_t(rng());
    s.planetCount = uniformInt(rng, 5, 15);
    s.crownCount = uniformInt(rng, 0, 2);
    s.density = uniformInt(rng, 0, 100);
    s.rivalCount = 1;
    s.mode = MatchMode::TurnBased;
    s.difficulty = Difficulty::Medium;
    return s;
}

TrainingMatchResult playTrainingMatch(const MapSettings& settings, SeatPlayer seat1, SeatPlayer seat2,
                                      int64_t maxTurns, const TurnObserver& observe) {
    // Entry 0 is a filler, so that a seat number indexes the array directly.
    const SeatPlayer players[3] = {{}, seat1, seat2};
    seatPlayers = players;
    turnObserver = &observe;

    GameState state = startState(MapSpec::fromSettings(settings), Difficulty::Medium);
    int64_t turn = 0;
    for (; turn < maxTurns && !state.gameOver && !state.localDefeated; ++turn) {
        for (const Fleet& f : ordersFor(state, 1, {})) state.launch(f.seat, f.source, f.target, f.ships);
        state.commitTurn();
        state.advance(20 * 100);
    }
    TrainingMatchResult result;
    result.turns = turn;
    // A match stopped by the turn cap passes both tests and keeps winner 0.
    if (state.gameOver) result.winner = state.winner;
    else if (state.localDefeated) result.winner = 2;
    const double own = ownedStrength(state, 1), rival = ownedStrength(state, 2);
    // Strengths of 30 and 10 give 0.75; when neither seat owns anything the share is an even 0.5
    // instead of a division by zero.
    result.shareOfSeat1 = own + rival > 0 ? own / (own + rival) : 0.5;
    seatPlayers = nullptr;
    turnObserver = nullptr;
    return result;
}

}  // namespace vandrel
