/*
 * Turns two planets and the hazard fields into a bent, timed path, then works out how many ships
 * of a fleet survive it. buildRoute makes the path and GameState::route caches it by source and
 * target. Each loss leaves a remainder per field and seat in fieldHistory, so fleets of one seat
 * affect each other and the order of charges matters. flyThroughFields updates those remainders as
 * ticks pass, while fillArrivalCache replays the coming charges on a copy and keeps the resulting
 * remainders in arrivalMemo. Probes of fleets not yet launched read that memo, so it has to be
 * filled first.
 */
#include <algorithm>
#include <bitset>
#include <cmath>

#include "sim/game_state.h"
#include "sim/tick_order.h"

namespace vandrel {

namespace {

Vec2d operator+(Vec2d a, Vec2d b) { return {a.x + b.x, a.y + b.y}; }
Vec2d operator-(Vec2d a, Vec2d b) { return {a.x - b.x, a.y - b.y}; }
Vec2d operator*(Vec2d a, double k) { return {a.x * k, a.y * k}; }
double dot(Vec2d a, Vec2d b) { return a.x * b.x + a.y * b.y; }
double length(Vec2d a) { return std::sqrt(dot(a, a)); }

// entry and exit are fractions of the segment, from 0 to 1, and mean something only when meets is
// set.
struct CircleHit {
    bool meets = false;
    double entry = 0;
    double exit = 0;
};

// Projects the centre onto the line, then steps half the cut chord either way, all in fractions of
// the segment. From (0,0) to (10,0) with centre (5,3) and radius 5: u = 0.5, h2 = 9, s = 16 / 100,
// v = 0.4, so entry is 0.1 and exit 0.9. A segment that starts inside gets entry 0, and a mere
// touch (s = 0) counts as meeting.
CircleHit segmentAgainstCircle(Vec2d p, Vec2d q, Vec2d centre, double radius) {
    const Vec2d d = q - p;
    const double l2 = dot(d, d);
    // A segment without length would divide by zero below; it counts as a miss even inside the
    // circle.
    if (l2 == 0) return {};
    const double u = dot(centre - p, d) / l2;
    const Vec2d nearest = p + d * u;
    const Vec2d off = centre - nearest;
    const double h2 = dot(off, off);
    const double s = (radius * radius - h2) / l2;
    if (s < 0) return {};
    const double v = std::sqrt(s);
    if (u + v < 0 || u - v > 1) return {};
    return {true, std::max(0.0, u - v), std::min(1.0, u + v)};
}

Vec2d centreOf(const HazardField& f) { return {double(f.x), double(f.y)}; }

struct RouteBuilder {
    Route route;
    // Points closer than 0.000001 to the last one are dropped, so callers may add an entry that
    // coincides with the start, and a route from a point to itself holds a single point.
    void add(Vec2d point) {
        if (route.points.empty()) {
            route.points.push_back(point);
            route.distances.push_back(0);
            return;
        }
        const double step = length(point - route.points.back());
        if (step < 0.000001) return;
        route.points.push_back(point);
        route.distances.push_back(route.distances.back() + step);
    }
};

// Spiral into the core, or bend the chord towards the centre of the first pulling field.
void bendThroughPullField(RouteBuilder& builder, Vec2d s, Vec2d t,
                          const std::vector<HazardField>& fields) {
    const HazardField* pullField = nullptr;
    CircleHit pullHit;
    for (const HazardField& f : fields) {
        if (f.pull == 0) continue;
        const CircleHit hit = segmentAgainstCircle(s, t, centreOf(f), f.radius);
        // Strictly less, so of two fields entered at the same fraction the earlier in the list
        // wins.
        if (hit.meets && (!pullField || hit.entry < pullHit.entry)) {
            pullField = &f;
            pullHit = hit;
        }
    }
    if (!pullField) return;
    const Vec2d c = centreOf(*pullField);
    const Vec2d chord = t - s;
    const double a = pullHit.entry, b = pullHit.exit;
    const Vec2d entry = s + chord * a;
    builder.add(entry);
    // The core is tested against the straight chord, not the bent path. The spiral ends at the
    // centre, and buildRoute then finds the core on it, cuts the path there and marks it lost.
    if (pullField->coreRadius != 0 && segmentAgainstCircle(s, t, c, pullField->coreRadius).meets) {
        Vec2d r = entry - c;
        for (int i = 0; i < 16; ++i) {
            if (length(r) <= pullField->coreRadius) break;
            // A turn of about 33 degrees that also shrinks the offset to about 0.83 of its length.
            // Sixteen turns leave roughly 5% of the starting distance, so the loop may run out
            // before it reaches a very small core; the centre added afterwards closes that gap.
            r = {0.7 * r.x - 0.45 * r.y, 0.7 * r.y + 0.45 * r.x};
            builder.add(c + r);
        }
        builder.add(c);
        return;
    }
    for (int i = 1; i <= 7; ++i) {
        const double v = i / 8.0;
        const Vec2d w = s + chord * (a + (b - a) * v);
        // A parabola that is 0 at entry and exit and pull / 100 halfway, so the curve meets the
        // straight parts without a jump. With pull 50 the middle point moves half of the way to
        // the centre, and the point at v = 1/8 moves 0.4375 * 0.5, about 22%.
        const double weight = (1 - v) * 4 * v * pullField->pull / 100;
        builder.add(w + (c - w) * weight);
    }
    builder.add(s + chord * b);
}

}  // namespace

// Seven units of distance per tick, rounded up: 14 units take 2 ticks and 15 take 3. Unlike
// routeTicksForLength it gives 0 for planets at the same place. The differences are taken in 64
// bits because two int32 coordinates can lie further apart than an int32 holds.
int32_t straightTravelTicks(const Planet& from, const Planet& to) {
    const double dx = double(int64_t(to.x) - from.x);
    const double dy = double(int64_t(to.y) - from.y);
    return int32_t(std::ceil(std::hypot(dx, dy) / 7.0));
}

// The same seven units per tick, but the length is first rounded to 1/65536 of a unit (458752 = 7
// * 65536), so floating-point noise from summing segments can't add a tick: 14.000001 becomes
// 917504 and gives 2, where a plain ceiling would give 3. Even a zero length takes 1 tick.
int32_t routeTicksForLength(double pathLength) {
    const long long n = std::llround(pathLength * 65536.0);
    const long long ticks = (n + 458751) / 458752;
    return int32_t(std::max(1LL, ticks));
}

Route buildRoute(Vec2d s, Vec2d t, const std::vector<HazardField>& fields) {
    RouteBuilder builder;
    builder.add(s);
    bendThroughPullField(builder, s, t, fields);
    builder.add(t);

    Route& route = builder.route;
    // -1 marks a field not yet entered. Once set, the distance stays, so a path that leaves a
    // field and comes back is charged for it once.
    std::vector<double> entryDistance(fields.size(), -1.0);
    for (size_t k = 0; k + 1 < route.points.size(); ++k) {
        // Copies, not references: the cut below resizes and appends to the vector they come from.
        const Vec2d p = route.points[k], q = route.points[k + 1];
        const double segmentLength = length(q - p);
        bool hitCore = false;
        double coreEntry = 0;
        for (size_t i = 0; i < fields.size(); ++i) {
            const HazardField& f = fields[i];
            if (f.loss != 0 && entryDistance[i] < 0) {
                const CircleHit hit = segmentAgainstCircle(p, q, centreOf(f), f.radius);
                if (hit.meets) entryDistance[i] = route.distances[k] + hit.entry * segmentLength;
            }
            if (f.coreRadius != 0) {
                const CircleHit hit = segmentAgainstCircle(p, q, centreOf(f), f.coreRadius);
                if (hit.meets && (!hitCore || hit.entry < coreEntry)) {
                    hitCore = true;
                    coreEntry = hit.entry;
                }
            }
        }
        // Cuts the path at the nearest core on this segment. Points up to k stay, the contact
        // point becomes the end, and the loop must stop because the later points are gone.
        if (hitCore) {
            route.lost = true;
            route.points.resize(k + 1);
            route.distances.resize(k + 1);
            builder.add(p + (q - p) * coreEntry);
            break;
        }
    }

    const double total = route.distances.back();
    std::vector<std::pair<double, FieldCrossing>> entered;
    for (size_t i = 0; i < fields.size(); ++i) {
        // Entries noted on the cut segment may lie beyond the core; comparing with the shortened
        // total drops them.
        if (entryDistance[i] >= 0 && entryDistance[i] <= total)
            entered.push_back({entryDistance[i], {routeTicksForLength(entryDistance[i]), uint64_t(i)}});
    }
    // Stable, so fields entered at the same distance keep their list order. That order decides
    // which is charged first.
    std::stable_sort(entered.begin(), entered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& e : entered) route.crossings.push_back(e.second);
    route.travelTicks = routeTicksForLength(total);
    return route;
}

// Finds the first recorded distance beyond the wanted one and interpolates from the point before
// it. With distances 0, 4, 10 and fraction 0.7, d is 7, i is 2 and k is 3 / 6, the middle of the
// second segment. At fraction 1 no distance lies beyond, so the last point is returned.
Vec2d pointAlongRoute(const Route& route, double fraction) {
    if (route.points.empty()) return {};
    fraction = std::clamp(fraction, 0.0, 1.0);
    const double d = fraction * route.distances.back();
    const auto after = std::upper_bound(route.distances.begin(), route.distances.end(), d);
    if (after == route.distances.end()) return route.points.back();
    const size_t i = size_t(after - route.distances.begin());
    if (i == 0) return route.points.front();
    const double span = route.distances[i] - route.distances[i - 1];
    const double k = span > 0 ? (d - route.distances[i - 1]) / span : 0.0;
    const Vec2d a = route.points[i - 1], b = route.points[i];
    return a + (b - a) * k;
}

// Looks in routeIndex first, then in routeCache, and builds only if both miss. The key holds just
// the two planet indices, so a cached route stays right only while the planets' positions and the
// fields don't change.
const Route& GameState::route(uint64_t source, uint64_t target) {
    if (const Route* known = routeIndex.find(source, target, planets.size())) return *known;
    const auto key = std::make_pair(source, target);
    auto it = routeCache.find(key);
    if (it == routeCache.end()) {
        const Planet& s = planets.at(source);
        const Planet& t = planets.at(target);
        Route built = buildRoute({double(s.x), double(s.y)}, {double(t.x), double(t.y)}, fields);
        it = routeCache.emplace(key, std::move(built)).first;
    }
    // The index receives the address of the cached entry, not a new route, so both lookups lead to
    // the same object.
    routeIndex.remember(source, target, planets.size(), &it->second);
    return it->second;
}

int32_t GameState::travelTicks(uint64_t source, uint64_t target) {
    // A route takes at least 1 tick, so without this branch a trip from a planet to itself would
    // take 1 instead of 0.
    if (fields.empty() || source == target) return straightTravelTicks(planets.at(source), planets.at(target));
    return route(source, target).travelTicks;
}

namespace {

// One charge of a field's loss against ships, with the shared remainder of (field, seat).
int32_t chargeLoss(int32_t ships, int32_t loss, int32_t& remainder) {
    // Works in hundredths of a ship and carries what is left over. 50 ships at loss 5 with
    // remainder 30 give v = 280: 2 ships are lost, 48 remain and 80 is carried to the seat's next
    // charge in that field. The product is taken in 64 bits so that large fleets don't overflow.
    const int64_t v = int64_t(ships) * loss + remainder;
    remainder = int32_t(v % 100);
    return int32_t(std::max<int64_t>(0, ships - v / 100));
}

// One row per field with a column per seat, so slot % (kMaxSeat + 1) gives the seat back. Valid
// only for seats that pass seatInRange.
size_t remainderSlot(uint64_t fieldIndex, int32_t seat) { return size_t(fieldIndex) * (kMaxSeat + 1) + size_t(seat); }

bool seatInRange(int32_t seat) { return seat >= 0 && seat <= kMaxSeat; }

}  // namespace

// Returns true when the fleet is gone, either out of ships or at the end of a lost route. A
// crossing is charged only when its tick equals the current one, so this has to run exactly once
// per fleet and tick. Fleets of one seat share the remainder, so the order in which they are
// passed in can change who loses a ship.
bool GameState::flyThroughFields(Fleet& fleet) {
    const RouteCrossings r = routeCrossings(fleet.source, fleet.target);
    for (const RouteCrossings::Crossing& c : r) {
        if (fleet.launchTick + c.tickOffset != tick) continue;
        int32_t& remainder = fieldHistory[{c.fieldIndex, fleet.seat}];
        fleet.ships = chargeLoss(fleet.ships, fields[c.fieldIndex].loss, remainder);
        if (fleet.ships <= 0) return true;
    }
    return r.lost && tick >= fleet.arrivalTick;
}

namespace {

// Seats 0-59 have a bucket each; any other seat a snapshot could not hold shares the last.
constexpr size_t kOtherSeats = kMaxSeat + 1;
size_t seatBucket(int32_t seat) { return seatInRange(seat) ? size_t(seat) : kOtherSeats; }

struct PredictedEvent {
    int64_t tick;
    uint32_t fleet;
    uint64_t field;
};

// Working space of the prediction pass, kept between passes so they allocate nothing.
struct PassBuffers {
    std::vector<uint32_t> seatStart, seatSeen, bySeat;
    std::vector<PredictedEvent> gathered, events;
    std::vector<uint32_t> tickStart, lostFleets, slotCursor;
    std::vector<int32_t> history;
    struct Step {
        uint32_t slot;
        RemainderStep step;
    };
    std::vector<Step> steps;
};
thread_local PassBuffers buffers;

// Compares pair by pair in key order, which works because the memo was copied straight from the
// map. A new entry counts as a change even if its remainder is 0.
bool sameHistory(const ArrivalMemo& memo, const std::map<std::pair<uint64_t, int32_t>, int32_t>& history) {
    return memo.history.size() == history.size() &&
           std::equal(history.begin(), history.end(), memo.history.begin(),
                      [](const auto& x, const auto& y) { return x.first == y.first && x.second == y.second; });
}

bool sameLosses(const ArrivalMemo& memo, const std::vector<HazardField>& fields) {
    return memo.losses.size() == fields.size() &&
           std::equal(fields.begin(), fields.end(), memo.losses.begin(),
                      [](const HazardField& f, int32_t loss) { return f.loss == loss; });
}

}  // namespace

// Predicts the landing ships of every fleet by replaying the coming crossings in tick order,
// redoing only the seats that need it. It also leaves, per seat and field, the remainder after
// each predicted charge, which probeRemainder searches.
void GameState::fillArrivalCache() {
    arrivalCache.assign(fleets.size(), 0);
    if (fields.empty()) {
        for (size_t i = 0; i < fleets.size(); ++i) arrivalCache[i] = fleets[i].ships;
        return;
    }
    ArrivalMemo& memo = arrivalMemo;
    PassBuffers& b = buffers;

    // Which seats to predict again: all when the tick, the losses or the remainders moved;
    // otherwise those whose fleets differ, in order, from the ones the last pass saw. The
    // others keep their predictions.
    std::bitset<kOtherSeats + 1> redo;
    const size_t seen = memo.fleets.size();
    // Remainders are shared per field and seat, so one seat's fleets can't alter another's
    // prediction; a changed tick, loss or remainder can alter them all.
    const bool full = !memo.valid || memo.tick != tick || !sameLosses(memo, fields) || !sameHistory(memo, fieldHistory);
    // Launches append: then the fleets seen last time lead unchanged, and the seats of the
    // new ones are the ones to redo.
    const bool appended = !full && fleets.size() >= seen && std::equal(memo.fleets.begin(), memo.fleets.end(), fleets.begin());
    if (full) {
        redo.set();
    } else if (appended) {
        std::copy(memo.ships.begin(), memo.ships.end(), arrivalCache.begin());
        for (size_t i = seen; i < fleets.size(); ++i) redo.set(seatBucket(fleets[i].seat));
    } else {
        // A counting sort that lists the last pass's fleets by seat, in their old order. For seats
        // 0, 1, 0 the starts are 0, 2, 3 and bySeat is 0, 2, 1. seatSeen serves first as write
        // cursor and, after its reset, as read cursor.
        b.seatStart.assign(kOtherSeats + 2, 0);
        for (const Fleet& f : memo.fleets) ++b.seatStart[seatBucket(f.seat) + 1];
        for (size_t k = 1; k < b.seatStart.size(); ++k) b.seatStart[k] += b.seatStart[k - 1];
        b.seatSeen.assign(b.seatStart.begin(), b.seatStart.end() - 1);
        b.bySeat.resize(memo.fleets.size());
        for (size_t i = 0; i < memo.fleets.size(); ++i) b.bySeat[b.seatSeen[seatBucket(memo.fleets[i].seat)]++] = uint32_t(i);
        b.seatSeen.assign(b.seatStart.begin(), b.seatStart.end() - 1);
        for (size_t i = 0; i < fleets.size(); ++i) {
            const size_t seat = seatBucket(fleets[i].seat);
            const uint32_t k = b.seatSeen[seat]++;
            // Pairs the seat's k-th fleet now with its k-th fleet then; a k past the seat's range
            // is an additional fleet. Ships copied before a later mismatch do no harm, since the
            // gathering loop resets every fleet of a redone seat.
            if (k < b.seatStart[seat + 1] && memo.fleets[b.bySeat[k]] == fleets[i])
                arrivalCache[i] = memo.ships[b.bySeat[k]];
            else
                redo.set(seat);
        }
        // A cursor short of its end means the seat has fewer fleets than before, which the loop
        // above can't notice.
        for (size_t seat = 0; seat <= kOtherSeats; ++seat)
            if (b.seatSeen[seat] != b.seatStart[seat + 1]) redo.set(seat);
    }

    b.gathered.clear();
    b.lostFleets.clear();
    for (size_t i = 0; i < fleets.size(); ++i) {
        const Fleet& f = fleets[i];
        if (!redo.test(seatBucket(f.seat))) continue;
        arrivalCache[i] = f.ships;
        const RouteCrossings r = routeCrossings(f.source, f.target);
        // Only noted here, not zeroed: a fleet bound for a core still pays for the fields on its
        // way, and those charges move the remainders its seat's other fleets meet.
        if (r.lost) b.lostFleets.push_back(uint32_t(i));
        for (const RouteCrossings::Crossing& c : r) {
            // Crossings at or before the current tick count as already charged. With launch tick
            // 10 and current tick 12, an offset of 2 is skipped and an offset of 5 falls due at
            // 15.
            const int64_t at = f.launchTick + c.tickOffset;
            // A fleet lands at its arrival tick; crossings beyond it never happen.
            if (at > tick && at <= f.arrivalTick) b.gathered.push_back({at, uint32_t(i), c.fieldIndex});
        }
    }
    // Events in tick order, gathering order (fleet by fleet, route order within one) among equal
    // ticks: a comparison sort cost more than the rest of the pass together.
    orderByTick(b.gathered, b.events, b.tickStart, [](const PredictedEvent& e) { return e.tick; });

    // A private copy of the remainders: flat for the seats a snapshot can hold, a map for any other.
    b.history.assign(fields.size() * (kMaxSeat + 1), 0);
    std::map<std::pair<uint64_t, int32_t>, int32_t> otherHistory;
    for (const auto& [key, remainder] : fieldHistory) {
        if (seatInRange(key.second) && key.first < fields.size())
            b.history[remainderSlot(key.first, key.second)] = remainder;
        else if (redo.test(kOtherSeats))
            otherHistory[key] = remainder;
    }
    b.steps.clear();
    for (const PredictedEvent& e : b.events) {
        int32_t& ships = arrivalCache[e.fleet];
        // A fleet that has run out is removed in flight, so its later crossings must not touch the
        // remainder.
        if (ships <= 0) continue;
        const int32_t seat = fleets[e.fleet].seat;
        const bool flat = seatInRange(seat);
        const size_t slot = remainderSlot(e.field, seat);
        int32_t& remainder = flat ? b.history[slot] : otherHistory[{e.field, seat}];
        ships = chargeLoss(ships, fields[e.field].loss, remainder);
        if (flat) b.steps.push_back({uint32_t(slot), {e.tick, remainder}});
    }
    for (uint32_t i : b.lostFleets) arrivalCache[i] = 0;

    // The redone seats' remainders, field by field, each field's in tick order.
    memo.seats.resize(kMaxSeat + 1);
    // First the number of steps per slot; the loop below swaps each count for the slot's first
    // write position. Counts 2, 0, 3 give fieldStart 0, 2, 2, 5 and cursors 0, 2, 2.
    b.slotCursor.assign(fields.size() * (kMaxSeat + 1), 0);
    for (const PassBuffers::Step& step : b.steps) ++b.slotCursor[step.slot];
    for (size_t seat = 0; seat <= size_t(kMaxSeat); ++seat) {
        if (!redo.test(seat)) continue;
        ArrivalMemo::SeatSteps& own = memo.seats[seat];
        own.fieldStart.assign(fields.size() + 1, 0);
        for (size_t f = 0; f < fields.size(); ++f) {
            const size_t slot = remainderSlot(f, int32_t(seat));
            own.fieldStart[f + 1] = own.fieldStart[f] + std::exchange(b.slotCursor[slot], own.fieldStart[f]);
        }
        own.steps.resize(own.fieldStart.back());
    }
    // Only redone seats produced steps, so each cursor used here is already a position. Steps
    // arrive in tick order and keep it within their field, as the binary search in probeRemainder
    // requires.
    for (const PassBuffers::Step& step : b.steps) {
        const size_t seat = step.slot % (kMaxSeat + 1);
        memo.seats[seat].steps[b.slotCursor[step.slot]++] = step.step;
    }

    if (appended)
        memo.fleets.insert(memo.fleets.end(), fleets.begin() + std::ptrdiff_t(seen), fleets.end());
    else
        memo.fleets.assign(fleets.begin(), fleets.end());
    memo.ships.assign(arrivalCache.begin(), arrivalCache.end());
    // Otherwise the tick, losses and remainders were just found equal to the memo's, so there is
    // nothing to store.
    if (full) {
        memo.valid = true;
        memo.tick = tick;
        memo.losses.resize(fields.size());
        for (size_t f = 0; f < fields.size(); ++f) memo.losses[f] = fields[f].loss;
        memo.history.assign(fieldHistory.begin(), fieldHistory.end());
    }
}

int32_t GameState::predictedArrivalShips(size_t fleetIndex) {
    if (fields.empty()) return fleets.at(fleetIndex).ships;
    if (!arrivalCacheFilled()) fillArrivalCache();
    return arrivalCache.at(fleetIndex);
}

// A fleet in flight is recognised by its address, not its value. A copy of one is treated as a
// probe and is charged on top of the original.
int32_t GameState::predictedArrivalShips(const Fleet& fleet) {
    if (!fleets.empty() && &fleet >= fleets.data() && &fleet < fleets.data() + fleets.size())
        return predictedArrivalShips(size_t(&fleet - fleets.data()));
    if (fields.empty()) return fleet.ships;
    if (!arrivalCacheFilled()) fillArrivalCache();
    // A probe: charged after every fleet in flight. A route enters each field once, so the
    // probe's own charges never meet each other's remainders.
    const Route& r = route(fleet.source, fleet.target);
    int32_t ships = fleet.ships;
    for (const FieldCrossing& c : r.crossings) {
        if (ships <= 0) break;
        const int64_t at = fleet.launchTick + c.tickOffset;
        if (at <= tick || at > fleet.arrivalTick) continue;
        // A local copy, so a probe leaves the shared remainders as they were.
        int32_t remainder = probeRemainder(fleet.seat, c.fieldIndex, at);
        ships = chargeLoss(ships, fields[c.fieldIndex].loss, remainder);
    }
    return r.lost ? 0 : ships;
}

ProbeLosses GameState::probeLosses(const Fleet& fleet) {
    if (fields.empty()) return {};
    return probeLosses(fleet, route(fleet.source, fleet.target));
}

ProbeLosses GameState::probeLosses(const Fleet& fleet, const Route& r) {
    ProbeLosses losses;
    probeLosses(fleet, r, losses);
    return losses;
}

// Gathers what landingShips needs to price any number of ships on this trip. The remainders a
// probe meets don't depend on its own size, so one gathering serves many ship counts.
void GameState::probeLosses(const Fleet& fleet, const Route& r, ProbeLosses& losses) {
    losses.lost = false;
    losses.charges.clear();
    if (fields.empty()) return;
    if (!arrivalCacheFilled()) fillArrivalCache();
    losses.lost = r.lost;
    for (const FieldCrossing& c : r.crossings) {
        const int64_t at = fleet.launchTick + c.tickOffset;
        if (at <= tick || at > fleet.arrivalTick) continue;
        losses.charges.push_back({fields[c.fieldIndex].loss, probeRemainder(fleet.seat, c.fieldIndex, at)});
    }
}

// The remainder a probe meets at a tick is the one left by the last predicted charge at or before
// it. With steps 30 at tick 5 and 70 at tick 8, tick 7 gives 30 and tick 8 gives 70; tick 4
// precedes both, so the present value in fieldHistory still holds, or 0 if there is none.
int32_t GameState::probeRemainder(int32_t seat, uint64_t fieldIndex, int64_t at) const {
    if (seatInRange(seat) && size_t(seat) < arrivalMemo.seats.size()) {
        const ArrivalMemo::SeatSteps& own = arrivalMemo.seats[size_t(seat)];
        if (fieldIndex + 1 < own.fieldStart.size()) {
            const auto first = own.steps.begin() + own.fieldStart[fieldIndex];
            const auto last = own.steps.begin() + own.fieldStart[fieldIndex + 1];
            const auto after =
                std::upper_bound(first, last, at, [](int64_t t, const RemainderStep& s) { return t < s.tick; });
            if (after != first) return std::prev(after)->remainder;
        }
    }
    const auto h = fieldHistory.find({fieldIndex, seat});
    return h == fieldHistory.end() ? 0 : h->second;
}

// Gives what predictedArrivalShips gives for a probe, without a route or memo lookup. 45 ships
// against loss 10 with remainder 50, then loss 10 with remainder 0, go to 40 and then 36.
int32_t landingShips(const ProbeLosses& losses, int32_t ships) {
    if (losses.lost) return 0;
    for (const ProbeLosses::Charge& charge : losses.charges) {
        if (ships <= 0) break;
        int32_t remainder = charge.remainder;
        ships = chargeLoss(ships, charge.loss, remainder);
    }
    return ships;
}

// Skips the prediction pass: each crossing starts from the present remainder, as if no other fleet
// of the seat reached the field first. The result can therefore differ from predictedArrivalShips.
int32_t GameState::estimatedArrivalShips(const Fleet& fleet) {
    if (fields.empty()) return fleet.ships;
    const Route& r = route(fleet.source, fleet.target);
    if (r.lost) return 0;
    int32_t ships = fleet.ships;
    for (const FieldCrossing& c : r.crossings) {
        if (fleet.launchTick + c.tickOffset <= tick) continue;
        const auto h = fieldHistory.find({c.fieldIndex, fleet.seat});
        int32_t remainder = h == fieldHistory.end() ? 0 : h->second;
        ships = chargeLoss(ships, fields[c.fieldIndex].loss, remainder);
        if (ships <= 0) break;
    }
    return ships;
}

}  // namespace vandrel
