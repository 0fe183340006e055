/*
 * Takes orders, plays out turns and advances the board tick by tick. Launching puts a fleet in the
 * list at once, and in a turn-based match one whose launch tick is the current tick is still a
 * pending order that can be cancelled or re-sequenced. Committing a turn settles the order of
 * launches and starts a countdown, which advance then spends one stepTick at a time. The order of
 * the fleet list matters throughout, since fleets landing on the same tick are resolved in that
 * order.
 */
#include <algorithm>
#include <bitset>
#include <climits>

#include "sim/game_state.h"

namespace vandrel {

bool GameState::launch(int32_t seat, uint64_t source, uint64_t target, int32_t ships) {
    if (gameOver || localDefeated || seat == 0) return false;
    if (source >= planets.size() || target >= planets.size() || source == target) return false;
    // During the countdown a remote board takes no launches at all, and a local one refuses only
    // seat 1.
    if (resolveTicksLeft >= 1 && (remote || seat == 1)) return false;
    Planet& from = planets[source];
    if (from.owner != seat) return false;
    if (ships <= 0 || ships > from.ships) return false;
    clearArrivalCache();
    fleets.push_back({seat, source, target, ships, tick, tick + travelTicks(source, target)});
    from.ships -= ships;
    return true;
}

// Pending orders are taken back, rival plans are added and everything is launched again in
// rotating seat order. On a remote board, or in a turn when the rivals do not plan, the fleets
// stay as they are and only the countdown starts.
void GameState::commitTurn() {
    if (mode != MatchMode::TurnBased || resolveTicksLeft > 0 || gameOver || localDefeated) return;
    const bool gatherOrders = !remote && rivalsPlanTurn(turnNumber(), difficulty);
    if (gatherOrders) {
        const int32_t seatCount = rivalCount + 1;
        std::vector<std::vector<FleetOrder>> orders(size_t(seatCount) + 1);
        // launch appends and stepTick keeps the order, so the fleets of the current tick form the
        // tail of the list and can be erased as one range.
        const auto firstPending =
            std::find_if(fleets.begin(), fleets.end(), [&](const Fleet& f) { return f.launchTick == tick; });
        for (auto it = firstPending; it != fleets.end(); ++it) {
            // The ships go home first, so that rivals plan with full garrisons and the relaunch
            // below can pass launch's ship check.
            planets[it->source].ships = addShips(planets[it->source].ships, it->ships);
            if (it->seat >= 1 && it->seat <= seatCount)
                orders[size_t(it->seat)].push_back({it->seat, it->source, it->target, it->ships});
        }
        clearArrivalCache();
        fleets.erase(firstPending, fleets.end());

        const RivalHooks& hooks = rivalHooks();
        if (hooks.turnOrders) {
            for (int32_t seat = 2; seat <= seatCount; ++seat) {
                const std::vector<Fleet> planned = hooks.turnOrders(*this, seat, difficulty, orders[size_t(seat)]);
                std::vector<FleetOrder>& list = orders[size_t(seat)];
                list.clear();
                for (const Fleet& f : planned) list.push_back({f.seat, f.source, f.target, f.ships});
            }
        }

        launchInTurnOrder(orders);
    }
    // Must follow the relaunch: with the countdown running, launch would refuse seat 1's orders.
    startResolving();
}

// Slot 0 of the table is unused, hence the minus one. With 3 seats in turn 4 the order is 2, 3, 1,
// which also decides whose fleet lands first on a shared tick.
void GameState::launchInTurnOrder(const std::vector<std::vector<FleetOrder>>& ordersBySeat) {
    const int32_t seatCount = int32_t(ordersBySeat.size()) - 1;
    for (int32_t i = 0; i < seatCount; ++i)
        for (const FleetOrder& order : ordersBySeat[size_t(seatInTurnOrder(turnNumber(), seatCount, i))])
            launch(order);
}

void GameState::startResolving() {
    if (mode == MatchMode::TurnBased && resolveTicksLeft <= 0 && !gameOver && !localDefeated)
        resolveTicksLeft = int32_t(kTurnTicks);
}

// Cancels all of seat 1's pending orders from the planet together: orders of 5 and 8 from a planet
// left with 10 bring it back to 23.
bool GameState::cancelOrdersFrom(uint64_t planet) {
    if (mode != MatchMode::TurnBased || resolveTicksLeft > 0 || gameOver || localDefeated) return false;
    if (planet >= planets.size() || planets[planet].owner != 1) return false;
    const auto isOrder = [&](const Fleet& f) { return f.launchTick == tick && f.seat == 1 && f.source == planet; };
    if (std::none_of(fleets.begin(), fleets.end(), isOrder)) return false;
    clearArrivalCache();
    for (const Fleet& f : fleets)
        if (isOrder(f)) planets[planet].ships = addShips(planets[planet].ships, f.ships);
    fleets.erase(std::remove_if(fleets.begin(), fleets.end(), isOrder), fleets.end());
    return true;
}

// Time adds up in hundredths of a tick: 250 plays two ticks and carries 50 over to the next call.
std::vector<Impact> GameState::advance(int64_t hundredths) {
    std::vector<Impact> impacts;
    if ((mode == MatchMode::TurnBased && resolveTicksLeft <= 0) || gameOver || localDefeated || hundredths <= 0)
        return impacts;
    subTick += hundredths;
    while (subTick >= 100) {
        if (gameOver) {
            subTick = 0;
            resolveTicksLeft = 0;
            return impacts;
        }
        if (localDefeated) break;
        subTick -= 100;
        stepTick(impacts);
        if (mode == MatchMode::TurnBased) {
            --resolveTicksLeft;
            if (resolveTicksLeft <= 0) {
                // Time beyond the end of the turn is discarded, so it cannot leak into the next
                // one.
                subTick = 0;
                break;
            }
        }
    }
    if (gameOver || localDefeated) {
        subTick = 0;
        resolveTicksLeft = 0;
    }
    return impacts;
}

void GameState::stepTick(std::vector<Impact>& impacts) {
    clearArrivalCache();
    ++tick;

    // Compacts the list in place; survivors keep their relative order, which commitTurn relies on.
    size_t kept = 0;
    for (size_t i = 0; i < fleets.size(); ++i) {
        Fleet fleet = fleets[i];
        bool finished = !fields.empty() && flyThroughFields(fleet);
        if (!finished && tick >= fleet.arrivalTick) {
            finished = true;
            Planet& planet = planets[fleet.target];
            // Saved first because landFleet may overwrite the owner. Reinforcing one's own planet
            // records no impact; 10 ships against 10 count as repelled and leave a garrison of 0.
            const int32_t previousOwner = planet.owner;
            landFleet(planet.owner, planet.ships, fleet.seat, fleet.ships);
            if (previousOwner != fleet.seat) impacts.push_back({fleet, previousOwner, planet.owner != fleet.seat});
        }
        if (!finished) fleets[kept++] = fleet;
    }
    fleets.resize(kept);

    // Production follows the landings, so a planet captured on this tick already produces for its
    // new owner: 12 ships against 8 leave 4, and a production of 3 makes 7.
    if (isProductionTick(tick)) {
        for (Planet& p : planets)
            if (p.owner != 0) p.ships = addShips(p.ships, p.production);
    }

    // A seat is alive while it owns a planet or has a fleet in flight.
    std::bitset<kMaxSeat + 1> present;
    const auto mark = [&](int32_t seat) {
        if (seat >= 0 && seat <= kMaxSeat) present.set(size_t(seat));
    };
    for (const Planet& p : planets) mark(p.owner);
    for (const Fleet& f : fleets) mark(f.seat);
    localDefeated = !present.test(1) && !remote;
    // Unowned planets set bit 0, which must not count as a survivor below.
    present.reset(0);
    if (!gameOver && present.count() == 1) {
        for (int32_t seat = 1; seat <= kMaxSeat; ++seat)
            if (present.test(size_t(seat))) winner = seat;
        gameOver = true;
    }

    const RivalHooks& hooks = rivalHooks();
    if (!gameOver && !localDefeated && !remote && mode == MatchMode::RealTime && rivalActsAt(tick, difficulty) &&
        hooks.act) {
        // Rivals act last, on a board whose landings, production and outcome are settled for this
        // tick.
        for (int32_t seat = 2; seat <= rivalCount + 1; ++seat) hooks.act(*this, seat, difficulty);
    }
}

}  // namespace vandrel
