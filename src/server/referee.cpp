/*
 * Moves a stored room forward in time. bringUpToNow drops silent seats, closes rooms left empty or
 * with an unreadable board, then either runs the due ticks of a live match or resolves a turn. The
 * new board is stored in the room, and settle takes the match's end from it. Seat numbers are one
 * above the index in room.seats and equal the owner numbers on the board, so seats keep their
 * places while a match runs.
 */
#include "server/referee.h"

#include <algorithm>
#include <limits>

#include "ai/rival_ai.h"
#include "mapgen/map_spec.h"
#include "mapgen/map_start.h"
#include "sim/snapshot.h"

namespace vandrel {

std::optional<GameState> roomBoard(const Room& room) {
    auto read = readSnapshot(room.board, 1, room.live ? MatchMode::RealTime : MatchMode::TurnBased,
                             std::numeric_limits<int64_t>::max());
    if (!read) return std::nullopt;
    GameState state = std::move(*read.value);
    state.difficulty = room.difficulty;
    state.rivalCount = int32_t(room.seats.size()) - 1;
    return state;
}

void storeBoard(Room& room, const GameState& state) { room.board = writeSnapshot(state); }

namespace {

bool seatHasForces(const GameState& state, int32_t seat) {
    for (const Planet& p : state.planets)
        if (p.owner == seat) return true;
    for (const Fleet& f : state.fleets)
        if (f.seat == seat) return true;
    return false;
}

// Marks seats without forces inactive and finishes the match when one seat is left.
void settle(Room& room, const GameState& state) {
    for (size_t i = 0; i < room.seats.size(); ++i)
        if (room.seats[i].active && !seatHasForces(state, int32_t(i + 1))) room.seats[i].active = false;
    if (state.gameOver) {
        room.status = RoomStatus::Finished;
        room.winner = state.winner;
        for (RoomSeat& s : room.seats) s.voted = false;
    }
}

void stepLive(Room& room, GameState& state, int64_t nowMs) {
    const int64_t due = std::max<int64_t>(0, (nowMs - room.clockMs) / kLiveTickMs);
    const int64_t ticks = std::min(due, kMaxCatchUpTicks);
    // Part ticks carry over: 250 ms behind gives 2 ticks and moves the clock 200 ms, leaving 50
    // for the next call. Past 600 ticks the rest is dropped by setting the clock to now. A clock
    // ahead of nowMs gives no ticks and stays.
    room.clockMs = ticks == due ? room.clockMs + ticks * kLiveTickMs : nowMs;
    std::vector<Impact> impacts;
    for (int64_t i = 0; i < ticks && !state.gameOver; ++i) {
        state.stepTick(impacts);
        if (state.gameOver || !rivalActsAt(state.tick, room.difficulty)) continue;
        for (size_t s = 0; s < room.seats.size(); ++s)
            if (!room.seats[s].human()) rivalAct(state, int32_t(s + 1), room.difficulty);
    }
    room.recentImpacts.insert(room.recentImpacts.end(), impacts.begin(), impacts.end());
    if (room.recentImpacts.size() > kMaxImpactsKept)
        room.recentImpacts.erase(room.recentImpacts.begin(),
                                 room.recentImpacts.end() - std::ptrdiff_t(kMaxImpactsKept));
}

}  // namespace

bool startMatch(Room& room, int64_t nowMs) {
    auto map = parseMapCode(room.mapCode);
    if (!map) return false;
    if (room.randomMap && room.matchNumber > 0 && map->generated) {
        MapSettings settings = map->settings;
        settings.seed = newMapSeed();
        map = MapSpec::fromSettings(settings);
        room.mapCode = map->code();
    }
    // Humans move to the front and seats taken over by an AI in the last match vanish, so a
    // ticket's seat number can change here; callers look it up again with seatOf.
    std::vector<RoomSeat> humans;
    for (const RoomSeat& s : room.seats)
        if (s.human()) humans.push_back(s);
    const int32_t seatCount = int32_t(humans.size()) + room.aiRivals;
    if (seatCount < 2 || seatCount > map->maxSeats()) return false;
    const MapSpec seated = map->withSeats(seatCount - 1, room.difficulty);
    if (seated.materializePlanets().empty()) return false;
    GameState state = startState(seated, room.difficulty);
    state.remote = true;
    state.rivalCount = seatCount - 1;

    room.seats = humans;
    // The added seats have no ticket, which is what makes them AI seats.
    room.seats.resize(size_t(seatCount));
    for (RoomSeat& s : room.seats) {
        s.active = true;
        s.committed = s.voted = false;
        s.orders.clear();
        // Below tick 0, so that an impact at tick 0 would still be sent.
        s.lastImpactTick = -1;
        s.lastAck = 0;
        s.lastAckOk = true;
    }
    room.status = RoomStatus::Playing;
    ++room.matchNumber;
    room.winner = 0;
    room.turnStartedMs = nowMs;
    room.clockMs = nowMs;
    room.turnStart = "-";
    room.recentImpacts.clear();
    storeBoard(room, state);
    return true;
}

void leaveSeat(Room& room, int32_t seat) {
    if (seat < 1 || size_t(seat) > room.seats.size()) return;
    if (room.status == RoomStatus::Waiting) {
        // Later seats move down by one, so when seat 1 leaves, the next player gets its right to
        // start.
        room.seats.erase(room.seats.begin() + (seat - 1));
        return;
    }
    RoomSeat& s = room.seats[size_t(seat - 1)];
    // The seat stays in the list, as the board's planets and fleets name it by number; without a
    // ticket it is played as an AI's from now on.
    s.ticket.clear();
    s.name.clear();
    s.committed = s.voted = false;
    s.orders.clear();
}

void resolveTurn(Room& room, GameState& state, int64_t nowMs) {
    const int32_t seatCount = int32_t(room.seats.size());
    // Indexed by seat number; entry 0 stays empty.
    std::vector<std::vector<FleetOrder>> orders(size_t(seatCount) + 1);
    const bool rivalsPlan = rivalsPlanTurn(state.turnNumber(), room.difficulty);
    for (int32_t seat = 1; seat <= seatCount; ++seat) {
        RoomSeat& s = room.seats[size_t(seat - 1)];
        if (s.human()) {
            for (const TurnOrder& o : s.orders)
                orders[size_t(seat)].push_back({seat, uint64_t(o.source), uint64_t(o.target), o.ships});
        } else if (rivalsPlan) {
            // Nothing is launched until the loop is over, so each AI plans on the same board and
            // sees no other seat's new orders.
            for (const Fleet& f : rivalTurnOrders(state, seat, room.difficulty, {}))
                orders[size_t(seat)].push_back({f.seat, f.source, f.target, f.ships});
        }
        s.orders.clear();
        s.committed = false;
    }
    state.launchInTurnOrder(orders);
    // Taken between launching and resolving, so the snapshot holds the new fleets and a client can
    // play the turn out from it.
    room.turnStart = writeSnapshot(state);
    state.startResolving();
    state.advance(kTurnTicks * 100);
    room.turnStartedMs = nowMs;
    storeBoard(room, state);
    settle(room, state);
}

void bringUpToNow(Room& room, int64_t nowMs, int64_t resumedMs) {
    if (room.status == RoomStatus::Closed) return;
    // Backwards, because leaveSeat erases seats of a waiting room and would shift those still to
    // be looked at.
    for (size_t i = room.seats.size(); i-- > 0;)
        if (room.seats[i].human() && nowMs - std::max(room.seats[i].lastSeenMs, resumedMs) >= kTicketTimeoutMs)
            leaveSeat(room, int32_t(i + 1));
    if (room.humanCount() > 0) {
        // Kept as coarsely as a ticket's last request, so that a quiet room need not be written.
        if (nowMs - room.lastHumanMs >= kSeenRefreshMs) room.lastHumanMs = nowMs;
    } else if (nowMs - room.lastHumanMs >= kEmptyRoomCloseMs || room.status == RoomStatus::Waiting) {
        // A lobby without humans closes at once; a match goes on with its AI seats until the 120 s
        // are over.
        room.status = RoomStatus::Closed;
        return;
    }
    if (room.status != RoomStatus::Playing) return;
    auto state = roomBoard(room);
    if (!state) {
        room.status = RoomStatus::Closed;
        return;
    }
    if (room.live) {
        stepLive(room, *state, nowMs);
        storeBoard(room, *state);
        settle(room, *state);
        return;
    }
    // Spectators and AI seats are not waited for. One call resolves at most one turn, however late
    // it comes.
    bool allIn = true;
    for (const RoomSeat& s : room.seats)
        if (s.human() && s.active && !s.committed) allIn = false;
    if (allIn || nowMs - room.turnStartedMs >= kTurnDeadlineMs) resolveTurn(room, *state, nowMs);
}

std::vector<Impact> takeImpacts(Room& room, int32_t seat, int64_t boardTick) {
    RoomSeat& s = room.seats[size_t(seat - 1)];
    std::vector<Impact> out;
    for (const Impact& i : room.recentImpacts)
        if (i.fleet.arrivalTick > s.lastImpactTick) out.push_back(i);
    s.lastImpactTick = boardTick;
    // An impact is kept until the human furthest behind has it: with seats sent up to ticks 40 and
    // 35, those up to 35 are erased.
    int64_t oldest = boardTick;
    for (const RoomSeat& other : room.seats)
        if (other.human()) oldest = std::min(oldest, other.lastImpactTick);
    std::erase_if(room.recentImpacts, [&](const Impact& i) { return i.fleet.arrivalTick <= oldest; });
    return out;
}

}  // namespace vandrel
