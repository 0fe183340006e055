/*
 * Takes one request from its text to its reply within one database transaction. handleRequest
 * reads it, replaces ticket and key by their stored ids, settles the time and passes it to apply,
 * which sends it to the pilots' services, to one of the three ways into a room or to inRoom. A
 * room is loaded, brought up to now, changed and saved in the same transaction. An Outcome's keep
 * decides whether that transaction is committed or rolled back.
 */
#include "server/service.h"

#include <cstdio>
#include <random>

#include "mapgen/map_spec.h"
#include "server/address_bucket.h"
#include "server/fresh_code.h"
#include "server/outcome.h"
#include "server/pilots.h"
#include "server/referee.h"
#include "server/service_clock.h"
#include "server/stored_id.h"
#include "protocol/reply_writer.h"
#include "protocol/request_reader.h"
#include "sim/snapshot.h"

namespace vandrel {

namespace {

// A run not heard from for an hour is forgotten (only the last minute counts as online).
constexpr int64_t kForgetHelloMs = 3600 * 1000;

std::string newRoomCode(Store& store) {
    return freshCode(6, [&](const std::string& code) { return roomCodeInUse(store, code); });
}

RoomReplyFields replyFields(Room& room, int32_t seat, const std::optional<GameState>& board) {
    RoomReplyFields f;
    const RoomSeat& own = room.seats[size_t(seat - 1)];
    f.roomCode = room.code;
    f.seat = seat;
    f.matchNumber = room.matchNumber;
    f.status = roomStatusWord(room.status);
    f.live = room.live;
    f.orderLimit = kTurnOrderLimit;
    const bool inMatch = room.status == RoomStatus::Playing || room.status == RoomStatus::Finished;
    // The flag means a vote after the match and a committed turn during a turn-based one; in
    // lobbies and running live matches it is false.
    const auto flagOf = [&](const RoomSeat& s) {
        return room.status == RoomStatus::Finished ? s.voted : (!room.live && room.status == RoomStatus::Playing && s.committed);
    };
    f.ownFlag = flagOf(own);
    f.players = room.humanCount();
    f.playersLeft = 0;
    for (size_t i = 0; i < room.seats.size(); ++i) {
        const RoomSeat& s = room.seats[i];
        if (!s.human()) continue;
        if (int32_t(i + 1) != seat && flagOf(s)) ++f.others;
        if (!inMatch || s.active) ++f.playersLeft;
    }
    f.readyCount = f.others + (f.ownFlag ? 1 : 0);
    f.capacity = room.capacity;
    f.activeFlag = own.active;
    f.withNames = room.status == RoomStatus::Waiting && !room.quick;
    for (const RoomSeat& s : room.seats) f.names.push_back(s.name);
    f.withBots = !room.quick;
    f.bots = room.aiRivals;
    if (inMatch && board) {
        f.turnNumber = int32_t(board->turnNumber());
        f.board = room.board;
        if (room.live) {
            f.ackSequence = own.lastAck;
            f.ackOk = own.lastAckOk;
            // takeImpacts moves the seat's sent mark, so building this reply changes the room: the
            // save must come after it, or the same impacts would be sent again.
            f.line3 = writeImpacts(takeImpacts(room, seat, board->tick));
        } else {
            f.line3 = room.turnStart.empty() ? "-" : room.turnStart;
        }
    }
    return f;
}

std::string roomReply(Room& room, int32_t seat) {
    const bool inMatch = room.status == RoomStatus::Playing || room.status == RoomStatus::Finished;
    return writeRoomReply(replyFields(room, seat, inMatch ? roomBoard(room) : std::nullopt));
}

bool planetsOnBoard(const Room& room, const std::vector<TurnOrder>& orders) {
    const auto board = roomBoard(room);
    if (!board) return false;
    // A negative number turns into a huge one as size_t and fails the same comparison.
    for (const TurnOrder& o : orders)
        if (size_t(o.source) >= board->planets.size() || size_t(o.target) >= board->planets.size()) return false;
    return true;
}

RoomSeat newSeat(const ServerRequest& r, int64_t nowMs) {
    RoomSeat s;
    s.ticket = r.ticket;
    s.name = r.pilotName;
    s.lastSeenMs = nowMs;
    return s;
}

// storedTickets: as for saveRoom.
Outcome saved(Service& service, Room& room, int32_t seat, int64_t nowMs,
              const std::vector<std::string>* storedTickets = nullptr) {
    std::string reply = seat >= 1 && size_t(seat) <= room.seats.size() ? roomReply(room, seat) : std::string();
    if (!saveRoom(service.store, room, nowMs, storedTickets)) return {writeErrorReply("unavailable"), false};
    return {std::move(reply), true};
}

// The reply, and the room saved only when answering changed it (storedText: the room as loaded).
Outcome savedIfChanged(Service& service, Room& room, int32_t seat, int64_t nowMs, const std::string& storedText,
                       const std::vector<std::string>& storedTickets) {
    std::string reply = roomReply(room, seat);
    // Compared after the reply is built, as that too can change the room.
    if (writeRoom(room) != storedText && !saveRoom(service.store, room, nowMs, &storedTickets))
        return {writeErrorReply("unavailable"), false};
    return {std::move(reply), true};
}

Outcome quick(Service& service, const ServerRequest& r, const ServiceTime& time) {
    const int64_t nowMs = time.nowMs;
    int64_t after = 0;
    // The last seeker's id goes into the next search, so that rooms found unusable are passed
    // over; after 64 rounds the pilot gets a room of its own.
    for (int tries = 0; tries < 64; ++tries) {
        auto seeker = nextQuickSeeker(service.store, r.live, after);
        if (!seeker) break;
        after = seeker->id;
        bringUpToNow(*seeker, nowMs, time.resumedMs);
        // bringUpToNow may have dropped the silent seeker, and an empty lobby closes at once; such
        // a room is deleted and the search goes on.
        if (seeker->status != RoomStatus::Waiting || seeker->humanCount() == 0) {
            if (seeker->status == RoomStatus::Closed) deleteRoom(service.store, seeker->id);
            else saveRoom(service.store, *seeker, nowMs);
            continue;
        }
        seeker->seats.push_back(newSeat(r, nowMs));
        // seeker is a loaded copy, so when the match cannot start, the added seat is lost with it
        // and nothing is saved.
        if (!startMatch(*seeker, nowMs)) continue;
        return saved(service, *seeker, seeker->seatOf(r.ticket), nowMs);
    }
    MapSettings settings = defaultMapSettings();
    settings.mode = r.live ? MatchMode::RealTime : MatchMode::TurnBased;
    Room room;
    room.code = newRoomCode(service.store);
    if (room.code.empty()) return refuse("room_unavailable");
    room.quick = true;
    room.live = r.live;
    room.randomMap = true;
    room.mapCode = MapSpec::fromSettings(settings).code();
    room.capacity = 2;
    room.createdMs = room.lastHumanMs = nowMs;
    room.seats.push_back(newSeat(r, nowMs));
    return saved(service, room, 1, nowMs);
}

Outcome create(Service& service, const ServerRequest& r, const ServiceTime& time) {
    const int64_t nowMs = time.nowMs;
    const RoomSettings& s = r.settings;
    const bool fromCode = !s.mapCode.empty();
    std::optional<MapSpec> map;
    if (fromCode) {
        map = parseMapCode(s.mapCode);
        if (!map) return refuse(kBadRequest);
    } else {
        MapSettings settings = defaultMapSettings();
        settings.planetCount = s.planets;
        settings.crownCount = s.crowns;
        settings.density = s.density;
        settings.mode = s.live ? MatchMode::RealTime : MatchMode::TurnBased;
        // The rivals' level is the room's (given at the start); the map's code keeps the default.
        map = MapSpec::fromSettings(settings);
    }
    // The AI rivals take their seats out of the map's: a map for 6 with 2 rivals leaves 4 humans,
    // one with 5 rivals leaves 1 and is refused.
    const int32_t capacity = map->maxSeats() - s.rivals;
    if (capacity < 2) return refuse("room_unavailable");
    Room room;
    room.code = newRoomCode(service.store);
    if (room.code.empty()) return refuse("room_unavailable");
    // Taken from the map, so that a map code's own mode wins over the one in the settings.
    room.live = map->mode == MatchMode::RealTime;
    room.randomMap = !fromCode;
    room.mapCode = map->code();
    room.aiRivals = s.rivals;
    room.difficulty = Difficulty(s.difficulty);
    room.capacity = capacity;
    room.createdMs = room.lastHumanMs = nowMs;
    room.seats.push_back(newSeat(r, nowMs));
    return saved(service, room, 1, nowMs);
}

Outcome join(Service& service, const ServerRequest& r, const ServiceTime& time) {
    const int64_t nowMs = time.nowMs;
    auto room = loadRoomByCode(service.store, r.roomCode);
    if (!room || room->quick) return refuse("room_unavailable");
    // Done before the checks, so that players gone silent free their seats for this one.
    bringUpToNow(*room, nowMs, time.resumedMs);
    if (room->status != RoomStatus::Waiting || room->humanCount() >= room->capacity) {
        saveRoom(service.store, *room, nowMs);
        return refuse("room_unavailable");
    }
    room->seats.push_back(newSeat(r, nowMs));
    return saved(service, *room, int32_t(room->seats.size()), nowMs);
}

// The ticket's request in its room: the ticket seen, the room brought up to now. A POLL records
// the ticket as seen only now and then (kSeenRefreshMs), so one that finds nothing else to
// change leaves the room as it was.
void catchUp(Room& room, const ServerRequest& r, const ServiceTime& time) {
    // The ticket is seen before bringUpToNow, which could otherwise take the caller's own seat for
    // silent. A POLL 3 s after the last record leaves it alone and one 6 s after renews it; either
    // way the record stays well under the 30 s limit.
    if (const int32_t seat = room.seatOf(r.ticket)) {
        int64_t& seen = room.seats[size_t(seat - 1)].lastSeenMs;
        if (r.verb != RequestVerb::Poll || time.nowMs - seen >= kSeenRefreshMs) seen = time.nowMs;
    }
    bringUpToNow(room, time.nowMs, time.resumedMs);
}

// On PostgreSQL a POLL first reads its room without locking the row; when answering changes
// nothing (a turn-based room between turns, a lobby), that read is the whole request and its
// transaction writes nothing. A real-time match moves at every poll: its row is locked at once.
std::optional<Outcome> quietPoll(Service& service, const ServerRequest& r, const ServiceTime& time) {
    // Works on a copy; nullopt discards it and sends the request on to inRoom's locking path,
    // which does the same work again on the row loaded there.
    auto room = peekRoomByTicket(service.store, r.ticket);
    if (!room || (room->live && room->status == RoomStatus::Playing)) return std::nullopt;
    const std::string storedText = writeRoom(*room);
    catchUp(*room, r, time);
    const int32_t seat = room->seatOf(r.ticket);
    if (seat == 0) return std::nullopt;
    std::string reply = roomReply(*room, seat);
    // A turn resolved, a seat dropped or a time renewed shows up here as a different text, and the
    // reply just built is thrown away.
    if (writeRoom(*room) != storedText) return std::nullopt;
    return Outcome{std::move(reply), true};
}

// A request in a room the ticket holds a seat in.
Outcome inRoom(Service& service, const ServerRequest& r, const ServiceTime& time) {
    const bool poll = r.verb == RequestVerb::Poll && service.store.kind == StoreKind::PostgreSQL;
    // A ticket noted as being in a live match skips the unlocked read, which would end in nullopt
    // anyway. A stale note costs no more than the shortcut, as the path below can answer the poll
    // too.
    if (poll && !(service.liveTickets && service.liveTickets->has(r.ticket)))
        if (auto answered = quietPoll(service, r, time)) return std::move(*answered);
    const int64_t nowMs = time.nowMs;
    auto loaded = loadRoomByTicket(service.store, r.ticket);
    if (poll && service.liveTickets)
        service.liveTickets->note(r.ticket, loaded && loaded->live && loaded->status == RoomStatus::Playing);
    if (!loaded) return refuse("expired");
    Room& room = *loaded;
    const std::string storedText = r.verb == RequestVerb::Poll ? writeRoom(room) : std::string();
    // Taken before catchUp, which can drop seats and with them their tickets.
    const std::vector<std::string> storedTickets = roomTickets(room);
    catchUp(room, r, time);
    const int32_t seat = room.seatOf(r.ticket);
    if (seat == 0) {
        saveRoom(service.store, room, nowMs, &storedTickets);
        return refuse("expired");
    }
    RoomSeat& own = room.seats[size_t(seat - 1)];
    switch (r.verb) {
    case RequestVerb::Start:
        if (room.status == RoomStatus::Waiting) {
            if (seat != 1) return refuse("host_only");
            if (room.humanCount() < 2) return refuse("need_players");
            if (!startMatch(room, nowMs)) return refuse("room_unavailable");
        }
        return saved(service, room, room.seatOf(r.ticket), nowMs, &storedTickets);
    case RequestVerb::Poll:
        return savedIfChanged(service, room, seat, nowMs, storedText, storedTickets);
    case RequestVerb::Leave: {
        // The exact time, not the coarse one bringUpToNow keeps, so an abandoned match gets its
        // full 120 s from here.
        room.lastHumanMs = nowMs;
        leaveSeat(room, seat);
        if (room.humanCount() == 0 && room.status == RoomStatus::Waiting) {
            deleteRoom(service.store, room.id);
            return {"OK\n", true};
        }
        saveRoom(service.store, room, nowMs, &storedTickets);
        return {"OK\n", true};
    }
    case RequestVerb::Turn: {
        if (room.live || room.status != RoomStatus::Playing) return refuse("illegal_orders");
        auto board = roomBoard(room);
        if (!board || !planetsOnBoard(room, r.orders)) return refuse(kBadRequest);
        // An order sent for a turn that has since resolved, or for the match before a rematch,
        // fails here instead of being played on a newer board.
        if (r.matchNumber != room.matchNumber || r.turnNumber != board->turnNumber() || !own.active)
            return refuse("illegal_orders");
        if (own.committed) return refuse("already_committed");
        if (r.orders.size() > size_t(kTurnOrderLimit)) return refuse("illegal_orders");
        // The orders are tried one after another on a copy, so each is judged with the earlier
        // ones launched. The room's board stays as it was; the real launches come in resolveTurn
        // with those of the other seats.
        GameState copy = *board;
        for (const TurnOrder& o : r.orders)
            if (!copy.launch(seat, uint64_t(o.source), uint64_t(o.target), o.ships)) return refuse("illegal_orders");
        own.orders = r.orders;
        own.committed = true;
        // The second call in this request: when this was the last commit awaited, the turn
        // resolves now and the reply already shows the next board.
        bringUpToNow(room, nowMs, time.resumedMs);
        return saved(service, room, seat, nowMs, &storedTickets);
    }
    case RequestVerb::Launch: {
        if (!room.live || room.status == RoomStatus::Waiting) return refuse("illegal_orders");
        auto board = roomBoard(room);
        if (!board || !planetsOnBoard(room, r.orders)) return refuse(kBadRequest);
        // A sequence number is tried once: with lastAck 4, number 5 is launched and noted; 5 sent
        // again launches nothing and gets the stored result.
        if (r.sequence > own.lastAck) {
            const TurnOrder& o = r.orders[0];
            const bool ok = room.status == RoomStatus::Playing && r.matchNumber == room.matchNumber && own.active &&
                            board->launch(seat, uint64_t(o.source), uint64_t(o.target), o.ships);
            if (ok) {
                storeBoard(room, *board);
            }
            // Moved on after a failed launch too, so the client hears of the failure through
            // lastAckOk and a resend is not tried on a later board.
            own.lastAck = r.sequence;
            own.lastAckOk = ok;
        }
        return saved(service, room, seat, nowMs, &storedTickets);
    }
    case RequestVerb::Again: {
        if (room.status != RoomStatus::Finished || r.matchNumber != room.matchNumber) return refuse("illegal_orders");
        own.voted = true;
        bool all = true;
        for (const RoomSeat& s : room.seats)
            if (s.human() && !s.voted) all = false;
        if (all && !startMatch(room, nowMs)) return refuse("room_unavailable");
        // A rematch replaces the seats, so own and seat may be stale by now: where seat 2 had gone
        // to an AI, the human in seat 3 becomes seat 2.
        return saved(service, room, room.seatOf(r.ticket), nowMs, &storedTickets);
    }
    default:
        return refuse(kBadRequest);
    }
}

bool isRoomEntry(RequestVerb verb) {
    return verb == RequestVerb::Quick || verb == RequestVerb::Join || verb == RequestVerb::Create;
}

Outcome apply(Service& service, const ServerRequest& r, std::string_view address, const ServiceTime& time) {
    const int64_t nowMs = time.nowMs;
    switch (r.verb) {
    case RequestVerb::Hello:
        if (!recordHello(service.store, r.runId, r.pilotKey, nowMs)) return {writeErrorReply("unavailable"), false};
        return {writeVersionReply(service.config.clientVersion), true};
    case RequestVerb::Bye:
        recordBye(service.store, r.runId);
        return {"OK\n", true};
    case RequestVerb::Social:
        return socialRequest(service.store, r, address, nowMs);
    case RequestVerb::Score2:
        return scoreRequest(service.store, r, address, nowMs);
    case RequestVerb::Records:
        return levelRecordsRequest(service.store, r);
    case RequestVerb::Board2:
        return boardRequest(service.store, r);
    default:
        break;
    }
    if (isRoomEntry(r.verb)) {
        if (auto refused = checkLimit(service.store, kRoomEntriesPerAddress, address, nowMs)) return *refused;
        if ((r.verb == RequestVerb::Join || r.verb == RequestVerb::Create) && !r.lobby) return refuse("upgrade_required");
        // A ticket stands for one seat in one room; a second use would leave open which room a
        // later request means.
        if (ticketInUse(service.store, r.ticket)) return refuse(kBadRequest);
    }
    switch (r.verb) {
    case RequestVerb::Quick: return quick(service, r, time);
    case RequestVerb::Create: return create(service, r, time);
    case RequestVerb::Join: return join(service, r, time);
    default: return inRoom(service, r, time);
    }
}

void sweep(Service& service, int64_t nowMs) {
    // At most one sweep in 10 s for a service, run inside the request that finds it due.
    if (nowMs - service.lastSweepMs < 10000) return;
    service.lastSweepMs = nowMs;
    // The cutoff adds the 120 s of an empty room, the 30 s of a silent ticket and the grain of the
    // touch time, so a room still waiting out either is kept.
    for (int64_t id : untouchedRooms(service.store, nowMs - kEmptyRoomCloseMs - kTicketTimeoutMs - kRoomTouchGrainMs))
        deleteRoom(service.store, id);
    forgetHellos(service.store, nowMs - kForgetHelloMs);
    // The longest window is an hour, so older attempts count for no limit.
    forgetAttempts(service.store, nowMs - kLongestRateWindowMs);
}

}  // namespace

std::string handleRequest(Service& service, std::string_view body, std::string_view address, int64_t nowMs) {
    auto request = readRequest(body);
    if (!request) return writeErrorReply(kBadRequest);
    if (!request->ticket.empty()) request->ticket = storedIdOf(request->ticket);
    if (!request->pilotKey.empty()) request->pilotKey = storedIdOf(request->pilotKey);
    if (!beginRequest(service.store)) return writeErrorReply("unavailable");
    const auto clock = loadServiceClock(service.store);
    // A negative database time is taken as none; without a clock no timeout can be judged, so the
    // request ends here.
    if (!clock || (service.config.clockFromDatabase && clock->databaseNowMs < 0)) {
        rollbackRequest(service.store);
        return writeErrorReply("unavailable");
    }
    const ServiceTime time = serviceTime(service.config.clockFromDatabase ? clock->databaseNowMs : nowMs, *clock);
    sweep(service, time.nowMs);
    Outcome outcome = apply(service, *request, addressBucket(address), time);
    if (outcome.keep && commitRequest(service.store)) return outcome.reply;
    rollbackRequest(service.store);
    // keep is still set here only when the commit failed; the prepared reply then describes
    // changes that were not stored and must not be sent.
    return outcome.keep ? writeErrorReply("unavailable") : outcome.reply;
}

}  // namespace vandrel
