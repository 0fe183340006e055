/*
 * Plans joint attacks for one seat and launches them. Each plan works out what every own planet
 * can spare, then walks each target's possible sources in order of arrival, adding fleets until
 * the target would fall and hold. The best-scoring target becomes the plan. A cache shared by the
 * plans of one turn keeps a memo per target, and a target is walked again only when its recorded
 * walk would no longer go the same way.
 */
#include "ai/hard_plan.h"

#include <algorithm>

#include "ai/plan_cache.h"
#include "ai/projection.h"

namespace vandrel {

namespace {

// What each own planet can give away and still survive everything already heading its way.
void spareShips(const GameState& state, int32_t seat, const std::vector<std::vector<Fleet>>& incoming,
                std::vector<int64_t>& spare) {
    spare.assign(state.planets.size(), 0);
    for (size_t p = 0; p < state.planets.size(); ++p) {
        const Planet& planet = state.planets[p];
        if (planet.owner != seat) continue;
        const int64_t deficit = arrivalDeficit(incoming[p], seat, planet.production, state.tick, state.tick + 1);
        // At least 2 ships stay behind. A planet without production holding 20 ships against a
        // single landing of 15 spares 5; the result can be negative, and planWith drops such
        // sources.
        spare[p] = planet.ships - std::max<int64_t>(2, deficit);
    }
}

// The walk over one target's candidates, recorded in the memo: what it read and decided at
// each candidate, and the joint attack it proposes, if any.
void evaluateTarget(GameState& state, int32_t seat, uint64_t t, std::span<const Fleet> candidates,
                    HardPlanCache& cache, TargetMemo& memo) {
    const Planet& target = state.planets[t];
    const int64_t now = state.tick;
    std::vector<Fleet>& landings = cache.scratch().landings;
    // Works on a copy, because the walk adds its own fleets while memo.landings must stay as the
    // key that memoReplays compares.
    landings.assign(memo.landings.begin(), memo.landings.end());
    memo.examined.clear();
    memo.walkStopped = false;
    memo.chosen.clear();
    memo.score = 0.0;
    std::vector<Fleet>& chosen = cache.scratch().chosen;
    chosen.clear();
    int64_t total = 0;
    for (Fleet c : candidates) {
        TargetMemo::Examined& step = memo.examined.emplace_back();
        step.source = c.source;
        step.offer = c.ships;
        const Garrison then = projectArrivals(memo.start, target.production, landings, now, c.arrivalTick);
        const int64_t deficit = arrivalDeficit(landings, seat, target.production, c.arrivalTick, c.arrivalTick);
        // If the seat will hold the planet by then, only the gap to later attacks is needed: 4
        // ships against a deficit of 6 need 2. Otherwise the fleet must beat the garrison and
        // leave enough to hold, at least 1: 10 defenders and a deficit of 6 need 16.
        const int64_t need = then.owner == seat ? std::max<int64_t>(0, deficit - then.ships)
                                                : std::max<int64_t>(1, deficit) + then.ships;
        step.need = need;
        // One look at the route's losses answers every ship count asked below.
        const ProbeLosses& losses = cache.probeLosses(c, &step.lossesVersion);
        const int32_t arriving = landingShips(losses, c.ships);
        if (arriving == 0) {
            step.ignored = true;
            continue;
        }
        if (need >= 1) {
            // Owned targets get a reserve against surprises: need 16 gives 4, so 20 are required,
            // while need 8 gives the minimum of 3.
            const int64_t margin = target.owner == 0 ? 0 : std::max<int64_t>(3, need / 4);
            step.required = need + margin;
            c.ships = smallestSufficientFleet(state, losses, step.required, c.ships);
            step.ships = c.ships;
            chosen.push_back(c);
            total += c.ships;
        }
        // Tests the whole offer against the bare need, so a source that cannot cover the margin as
        // well still completes the attack.
        if (need <= arriving) {
            const double weight = target.owner == 0 ? 1.0 : target.owner == seat ? 2.5 : 2.0;
            // Distance and ships sent lower the score. An enemy planet of production 3, reached in
            // 12 ticks with 20 ships, scores 6 / (12 + 8 + 32), about 0.115.
            const double score =
                double(target.production) * weight / (double(c.arrivalTick - now) + 8.0 + double(total) * 1.6);
            // Nothing is chosen when the seat already holds the target without help; the walk then
            // ends with no proposal.
            if (!chosen.empty()) {
                memo.chosen.assign(chosen.begin(), chosen.end());
                memo.score = score;
            }
            memo.walkStopped = true;
            return;
        }
        c.ships = landingShips(losses, c.ships);
        // A fleet too weak alone joins the landings with the ships that survive the route, so the
        // next candidate faces what it leaves. Inserting after equal arrivals keeps the list
        // sorted, as the projections require.
        landings.insert(std::upper_bound(landings.begin(), landings.end(), c, arrivesEarlier), c);
    }
}

// The memo answers for the target when its walk would go exactly as recorded: the same
// garrison and landings, the same candidates in the same order, each with the same losses,
// and at each one the same decisions even where its spare ships changed.
bool memoReplays(const TargetMemo& memo, GameState& state, HardPlanCache& cache, const Garrison& start,
                 const std::vector<Fleet>& landings, std::span<const Fleet> candidates) {
    if (!memo.valid) return false;
    if (memo.start.owner != start.owner || memo.start.ships != start.ships || memo.landings != landings) return false;
    // This verdict came from the garrison and landings alone, so the candidates do not matter.
    if (memo.ownedAnyway) return true;
    const size_t read = memo.examined.size();
    // A walk that stopped early never saw the later candidates, so extra ones are harmless; one
    // that ran out would have gone on to any new one.
    if (candidates.size() < read || (!memo.walkStopped && candidates.size() != read)) return false;
    for (size_t i = 0; i < read; ++i) {
        const TargetMemo::Examined& step = memo.examined[i];
        const Fleet& c = candidates[i];
        if (c.source != step.source) return false;
        uint32_t version = 0;
        const ProbeLosses& losses = cache.probeLosses(c, &version);
        if (version != step.lossesVersion) return false;
        if (c.ships == step.offer) continue;
        const int32_t arriving = landingShips(losses, c.ships);
        if (step.ignored) {
            if (arriving != 0) return false;
            continue;
        }
        if (arriving == 0) return false;
        // A changed offer is fine while it leads to the same fleet. Without fields and with 20
        // required, an offer falling from 30 to 25 still sends 20, but 18 would send 18 and forces
        // a new walk.
        if (step.need >= 1 && smallestSufficientFleet(state, losses, step.required, c.ships) != step.ships) return false;
        const bool stops = step.need <= arriving;
        // The walk must still stop at the last recorded candidate, or not at all if it ran out.
        if (stops != (memo.walkStopped && i + 1 == read)) return false;
    }
    return true;
}

HardPlan planWith(GameState& state, int32_t seat, HardPlanCache& cache) {
    const std::vector<std::vector<Fleet>>& incoming = cache.incoming();
    std::vector<int64_t>& spare = cache.scratch().spare;
    spareShips(state, seat, incoming, spare);
    const int64_t now = state.tick;
    std::vector<Fleet>& candidates = cache.scratch().candidates;
    const TargetMemo* best = nullptr;
    double bestScore = 0.0;

    for (uint64_t t = 0; t < state.planets.size(); ++t) {
        const Planet& target = state.planets[t];
        const Garrison start{target.owner, target.ships};
        candidates.clear();
        for (const Fleet& source : cache.sourcesByArrival(t)) {
            if (spare[source.source] <= 0) continue;
            candidates.push_back(source);
            candidates.back().ships = int32_t(spare[source.source]);
        }

        TargetMemo& memo = cache.memo(t);
        if (!memoReplays(memo, state, cache, start, incoming[t], candidates)) {
            memo.valid = true;
            memo.start = start;
            memo.landings = incoming[t];
            // Projecting to the last landing shows who owns the planet once all fleets now in
            // flight are down.
            const int64_t horizon = memo.landings.empty() ? now : memo.landings.back().arrivalTick;
            memo.ownedAnyway = projectArrivals(start, target.production, memo.landings, now, horizon).owner == seat;
            if (!memo.ownedAnyway) evaluateTarget(state, seat, t, candidates, cache, memo);
        }
        // Starting from zero with a strict comparison rules out targets without production and
        // gives ties to the lowest index.
        if (!memo.ownedAnyway && !memo.chosen.empty() && memo.score > bestScore) {
            best = &memo;
            bestScore = memo.score;
        }
    }
    if (!best) return {};
    return {best->chosen, best->score};
}

}  // namespace

HardPlan hardPlan(GameState& state, int32_t seat) {
    HardPlanCache cache(state, seat);
    return planWith(state, seat, cache);
}

// Fleets of one plan are launched together, and the cache must hear of them before the next plan,
// since it still holds the earlier landings and losses. The index taken before launching tells it
// which fleets are new.
void hardAct(GameState& state, int32_t seat) {
    HardPlanCache cache(state, seat);
    for (size_t i = 0; i < state.planets.size(); ++i) {
        const HardPlan plan = planWith(state, seat, cache);
        if (plan.orders.empty()) return;
        const size_t before = state.fleets.size();
        for (const Fleet& order : plan.orders) state.launch(seat, order.source, order.target, order.ships);
        cache.launched(before);
    }
}

}  // namespace vandrel
