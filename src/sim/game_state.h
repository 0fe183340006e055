// One match's complete simulation state and the rules that change it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/records.h"
#include "sim/rules.h"

namespace vandrel {

inline constexpr int32_t kMaxSeat = 59;

// The shared loss remainder of one (field, seat) pair once every predicted event up to `tick`
// has been charged.
struct RemainderStep {
    int64_t tick = 0;
    int32_t remainder = 0;
};

// What the last prediction pass worked out, so that the next one redoes only the seats whose
// fleets changed. A loss charges one seat's shared remainder and one fleet of that seat, so a
// seat's predictions follow from its own fleets (in vector order), the tick, the fields'
// losses and the remainders alone. The pass checks all of these against what it saw last
// time, so nothing else has to tell it what changed.
struct ArrivalMemo {
    bool valid = false;
    int64_t tick = 0;
    std::vector<Fleet> fleets;   // as the last pass saw them
    std::vector<int32_t> ships;  // its prediction for each
    std::vector<int32_t> losses;  // each field's loss
    std::vector<std::pair<std::pair<uint64_t, int32_t>, int32_t>> history;  // fieldHistory
    // Per seat 0-59, the remainders its predicted events leave behind, field by field and in
    // tick order: field f's are steps[fieldStart[f]] up to steps[fieldStart[f + 1]].
    struct SeatSteps {
        std::vector<uint32_t> fieldStart;
        std::vector<RemainderStep> steps;
    };
    std::vector<SeatSteps> seats;
};

// The field losses a probe meets on its way: each charge is a field's loss percentage and the
// shared remainder it finds there, which do not depend on the probe's ship count.
struct ProbeLosses {
    struct Charge {
        int32_t loss = 0;
        int32_t remainder = 0;
    };
    bool lost = false;
    std::vector<Charge> charges;  // in route order
};
// The ships a probe with these losses lands with.
int32_t landingShips(const ProbeLosses& losses, int32_t ships);

// What a tick and a prediction pass read of a route: its field crossings and whether it ends
// in a core. The index keeps them for every pair in one dense table, so that stepping many
// fleets does not chase every route's own nodes.
struct RouteCrossings {
    struct Crossing {
        int32_t tickOffset = 0;
        uint32_t fieldIndex = 0;
    };
    const Crossing* first = nullptr;
    const Crossing* last = nullptr;
    bool lost = false;
    const Crossing* begin() const { return first; }
    const Crossing* end() const { return last; }
};

// Pointers to routeCache entries by (source, target), so the lookups every tick and every
// prediction makes skip the tree, and each route's crossings beside them. Map nodes stay put
// while the map lives and moving a map keeps them, so a moved index holds; a copied state has
// nodes of its own, so a copied index starts empty and fills again on use.
class RouteIndex {
public:
    RouteIndex() = default;
    RouteIndex(const RouteIndex&) {}
    RouteIndex& operator=(const RouteIndex&) {
        planetCount_ = 0;
        slots_.clear();
        crossings_.clear();
        return *this;
    }
    RouteIndex(RouteIndex&&) noexcept = default;
    RouteIndex& operator=(RouteIndex&&) noexcept = default;

    const Route* find(uint64_t source, uint64_t target, size_t planetCount) const {
        const Slot* slot = slotOf(source, target, planetCount);
        return slot ? slot->route : nullptr;
    }
    // The crossings of a remembered route (valid until the next is remembered); false when
    // the route is not remembered yet.
    bool crossings(uint64_t source, uint64_t target, size_t planetCount, RouteCrossings& out) const {
        const Slot* slot = slotOf(source, target, planetCount);
        if (!slot || !slot->route) return false;
        out.first = crossings_.data() + slot->crossingsAt;
        out.last = out.first + slot->crossingCount;
        out.lost = slot->lost;
        return true;
    }
    void remember(uint64_t source, uint64_t target, size_t planetCount, const Route* route) {
        if (planetCount != planetCount_ || slots_.empty()) {
            planetCount_ = planetCount;
            slots_.assign(planetCount * planetCount, {});
            crossings_.clear();
        }
        Slot& slot = slots_[source * planetCount + target];
        slot.route = route;
        slot.crossingsAt = uint32_t(crossings_.size());
        slot.crossingCount = uint32_t(route->crossings.size());
        slot.lost = route->lost;
        for (const FieldCrossing& c : route->crossings) crossings_.push_back({c.tickOffset, uint32_t(c.fieldIndex)});
    }

private:
    struct Slot {
        const Route* route = nullptr;
        uint32_t crossingsAt = 0;
        uint32_t crossingCount = 0;
        bool lost = false;
    };
    const Slot* slotOf(uint64_t source, uint64_t target, size_t planetCount) const {
        return !slots_.empty() && planetCount == planetCount_ && source < planetCount && target < planetCount
                   ? &slots_[source * planetCount + target]
                   : nullptr;
    }

    size_t planetCount_ = 0;
    std::vector<Slot> slots_;
    std::vector<RouteCrossings::Crossing> crossings_;
};

struct GameState {
    MatchMode mode = MatchMode::TurnBased;
    Difficulty difficulty = Difficulty::Medium;
    bool remote = false;
    int32_t rivalCount = 1;
    bool localDefeated = false;
    int64_t tick = 0;
    int32_t resolveTicksLeft = 0;
    int64_t subTick = 0;
    std::vector<Planet> planets;
    std::vector<HazardField> fields;
    std::map<std::pair<uint64_t, uint64_t>, Route> routeCache;
    RouteIndex routeIndex;  // derived from routeCache; not part of the state's value
    std::map<std::pair<uint64_t, int32_t>, int32_t> fieldHistory;
    std::vector<int32_t> arrivalCache;
    // Kept with arrivalCache: the remainders the predicted events leave behind, so probes are
    // predicted without another full pass, and what the pass saw, so the next pass after a
    // seat's launches redoes that seat only.
    ArrivalMemo arrivalMemo;
    std::vector<Fleet> fleets;
    int32_t winner = 0;
    bool gameOver = false;

    GameState() = default;
    // A new local match: every other member as for a fresh match, then rivalCount computed.
    GameState(MatchMode mode, Difficulty difficulty, std::vector<Planet> planets,
              std::vector<HazardField> fields);

    // Turn resolution.
    bool launch(int32_t seat, uint64_t source, uint64_t target, int32_t ships);
    bool launch(const FleetOrder& order) { return launch(order.seat, order.source, order.target, order.ships); }
    void commitTurn();
    // Launches each seat's orders (ordersBySeat[seat], seats 1 and up) in the turn's rotating
    // seat order; the orders that fail are skipped.
    void launchInTurnOrder(const std::vector<std::vector<FleetOrder>>& ordersBySeat);
    void startResolving();
    bool cancelOrdersFrom(uint64_t planet);
    std::vector<Impact> advance(int64_t hundredths);
    void stepTick(std::vector<Impact>& impacts);

    // Routes and hazards.
    int32_t travelTicks(uint64_t source, uint64_t target);
    const Route& route(uint64_t source, uint64_t target);
    // The route's crossings and whether it is lost, from the index; valid until the next
    // route is computed.
    RouteCrossings routeCrossings(uint64_t source, uint64_t target) {
        RouteCrossings known;
        if (!routeIndex.crossings(source, target, planets.size(), known)) {
            route(source, target);
            routeIndex.crossings(source, target, planets.size(), known);
        }
        return known;
    }
    // A fleet of `fleets` (by index, or by reference into the vector) gets its cached
    // prediction; any other Fleet record is a probe, predicted as if it were appended
    // after every fleet in flight, without changing the state or its caches.
    int32_t predictedArrivalShips(size_t fleetIndex);
    int32_t predictedArrivalShips(const Fleet& fleet);
    // A probe's losses, for asking about many ship counts on one route at the price of one;
    // landingShips(probeLosses(p), p.ships) equals predictedArrivalShips(p).
    ProbeLosses probeLosses(const Fleet& probe);
    // The same with the probe's route, route(probe.source, probe.target), already at hand.
    ProbeLosses probeLosses(const Fleet& probe, const Route& probeRoute);
    // The same into `losses`, whose storage is reused.
    void probeLosses(const Fleet& probe, const Route& probeRoute, ProbeLosses& losses);
    int32_t estimatedArrivalShips(const Fleet& fleet);

    double timeInTicks() const { return double(tick) + double(subTick) / 100.0; }
    int64_t turnNumber() const { return tick / kTurnTicks; }

    void computeRivalCount();
    // Every change to the fleets or their ships goes through this.
    void clearArrivalCache() { arrivalCache.clear(); }

private:
    void fillArrivalCache();
    // This tick's field losses; true when the fleet is finished (no ships, or lost in a core).
    bool flyThroughFields(Fleet& fleet);
    // The remainder a probe's charge in the field meets at tick `at`, after every fleet in flight.
    int32_t probeRemainder(int32_t seat, uint64_t fieldIndex, int64_t at) const;
    bool arrivalCacheFilled() const { return !fleets.empty() && arrivalCache.size() == fleets.size(); }
};

// Ticks to fly in a straight line between two planets (no fields).
int32_t straightTravelTicks(const Planet& from, const Planet& to);
// The tick count for a path length with fields present.
int32_t routeTicksForLength(double length);
Route buildRoute(Vec2d from, Vec2d to, const std::vector<HazardField>& fields);
Vec2d pointAlongRoute(const Route& route, double fraction);

// The rival AI is linked in above the simulation; it installs itself here.
// Without it, rivals issue no orders and matches still run to their end.
using RivalActHook = void (*)(GameState& state, int32_t seat, Difficulty difficulty);
using RivalTurnOrdersHook = std::vector<Fleet> (*)(const GameState& state, int32_t seat,
                                                   Difficulty difficulty,
                                                   const std::vector<FleetOrder>& queued);
struct RivalHooks {
    RivalActHook act = nullptr;
    RivalTurnOrdersHook turnOrders = nullptr;
};
// Call once at start-up, before any match runs on another thread.
void installRivalHooks(RivalHooks hooks);
const RivalHooks& rivalHooks();

}  // namespace vandrel
