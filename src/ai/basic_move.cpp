/*
 * Picks and launches at most one fleet for a seat. It first scores each pairing of an own planet
 * with a planet the seat neither owns nor already has a fleet heading for, and keeps the best
 * affordable capture. Only when there is none does it move ships from a stocked planet towards the
 * front. Both searches just propose a launch; basicMove alone changes the fleets.
 */
#include "ai/basic_move.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "ai/projection.h"

namespace vandrel {

namespace {

struct Launch {
    uint64_t source = 0;
    uint64_t target = 0;
    int32_t ships = 0;
};

// Per planet: a fleet of the seat is already on its way there.
std::vector<bool> targetedBy(const GameState& state, int32_t seat) {
    std::vector<bool> targeted(state.planets.size(), false);
    for (const Fleet& f : state.fleets)
        if (f.seat == seat && f.target < targeted.size()) targeted[f.target] = true;
    return targeted;
}

// The most productive capture for its cost in travel and ships, or nothing.
std::optional<Launch> bestAttack(GameState& state, int32_t seat, Difficulty difficulty) {
    std::optional<Launch> best;
    double bestScore = -1.0;
    const size_t count = state.planets.size();
    const std::vector<bool> targeted = targetedBy(state, seat);
    for (uint64_t t = 0; t < count; ++t) {
        // Skipping targets with a fleet under way keeps repeated calls from piling onto one
        // planet.
        if (state.planets[t].owner == seat || targeted[t]) continue;
        for (uint64_t s = 0; s < count; ++s) {
            if (state.planets[s].owner != seat) continue;
            const Planet& target = state.planets[t];
            const int32_t travel = state.travelTicks(s, t);
            const int64_t growth =
                target.owner == 0
                    ? 0
                    : productionTicks(state.tick + 1, state.tick + travel) * target.production;
            // One ship more than the garrison expected at landing; unowned planets do not grow, so
            // theirs is today's count.
            const int64_t need = int64_t(target.ships) + growth + 1;
            const int32_t ships = state.planets[s].ships;
            // Medium keeps 4 ships at home, Easy half. A source with too few left fails the next
            // test, as need is at least 1 for a garrison of zero or more.
            const int32_t available = difficulty == Difficulty::Medium ? ships - 4 : ships / 2;
            if (need > available) continue;
            const ProbeLosses losses = state.probeLosses(makeProbe(state, seat, s, t, available));
            if (landingShips(losses, available) < need) continue;
            const double score = double(target.production) / double(travel + need);
            // The strict comparison leaves ties with the lowest target index, then the lowest
            // source index.
            if (score > bestScore) {
                bestScore = score;
                // Sends at least half of what is available, even if fewer would do: with 26
                // available, 10 needed and no fields, 13 sail.
                best = Launch{s, t, std::max(smallestSufficientFleet(state, losses, need, available), available / 2)};
            }
        }
    }
    return best;
}

// Half the ships of the first well-stocked planet go to the own planet nearest an enemy.
std::optional<Launch> reinforcement(GameState& state, int32_t seat) {
    const size_t count = state.planets.size();
    const bool hasFields = !state.fields.empty();
    std::optional<uint64_t> front;
    int32_t frontTravel = 0;
    for (uint64_t s = 0; s < count; ++s) {
        if (state.planets[s].owner != seat) continue;
        for (uint64_t j = 0; j < count; ++j) {
            const int32_t owner = state.planets[j].owner;
            if (owner == 0 || owner == seat) continue;
            // An enemy planet whose route is lost cannot be reached, so it does not make a planet
            // the front.
            if (hasFields && state.route(s, j).lost) continue;
            const int32_t travel = state.travelTicks(s, j);
            if (!front || travel < frontTravel) {
                front = s;
                frontTravel = travel;
            }
        }
    }
    if (!front) return std::nullopt;
    for (uint64_t j = 0; j < count; ++j) {
        const Planet& p = state.planets[j];
        // A donor needs at least 12 ships, so at least 6 sail. The first such planet decides: if
        // none of its half would land, no other is tried.
        if (p.owner != seat || j == *front || p.ships <= 11) continue;
        const int32_t half = p.ships / 2;
        if (state.predictedArrivalShips(makeProbe(state, seat, j, *front, half)) > 0) return Launch{j, *front, half};
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

void basicMove(GameState& state, int32_t seat, Difficulty difficulty) {
    std::optional<Launch> move = bestAttack(state, seat, difficulty);
    if (!move || move->ships <= 0) move = reinforcement(state, seat);
    if (move) state.launch(seat, move->source, move->target, move->ships);
}

}  // namespace vandrel
