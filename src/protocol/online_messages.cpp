/*
 * Writes the online requests as a verb followed by fields in fixed order, and reads the reply in
 * stages that depend on each other. The first line gives seat, status and mode; these decide how
 * the roster is read and whether the next two lines hold boards or impacts. Each stage reports a
 * failure as a message, and the partly filled reply is then dropped.
 */
#include "protocol/online_messages.h"

#include <algorithm>

#include "protocol/request_text.h"
#include "protocol/server_reply.h"

namespace vandrel {

const char* roomStatusWord(RoomStatus status) {
    switch (status) {
    case RoomStatus::Waiting: return "waiting";
    case RoomStatus::Playing: return "playing";
    case RoomStatus::Finished: return "finished";
    case RoomStatus::Closed: return "closed";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "closed";
}

std::optional<RoomStatus> roomStatusFromWord(std::string_view word) {
    // Searches through roomStatusWord, so both directions share one set of words. The match is
    // exact, and an unknown word makes readFirstLine refuse the reply.
    for (RoomStatus status : {RoomStatus::Waiting, RoomStatus::Playing, RoomStatus::Finished, RoomStatus::Closed})
        if (word == roomStatusWord(status)) return status;
    return std::nullopt;
}

std::string quickRequest(std::string_view ticket, bool live) {
    return RequestText("QUICK").field(ticket).optionalField(live ? "live" : "").text();
}

std::string joinRequest(std::string_view ticket, std::string_view roomCode, std::string_view pilotName) {
    return RequestText("JOIN").field(ticket).field(roomCode).field("lobby").optionalField(pilotName).text();
}

std::string createRequest(std::string_view ticket, const RoomSettings& room, std::string_view pilotName) {
    RequestText request("CREATE");
    request.field(ticket);
    // The map code alone picks the form. With one set, planets, crowns, density and live are not
    // sent.
    if (!room.mapCode.empty()) {
        request.field("map").field(room.mapCode).field(room.rivals).field(room.difficulty);
    } else {
        request.field("random").field(room.planets).field(room.crowns).field(room.density);
        request.field(room.rivals).field(room.difficulty).optionalField(room.live ? "live" : "");
    }
    return request.field("lobby").optionalField(pilotName).text();
}

std::string startRequest(std::string_view ticket) { return RequestText("START").field(ticket).text(); }
std::string pollRequest(std::string_view ticket) { return RequestText("POLL").field(ticket).text(); }
std::string leaveRequest(std::string_view ticket) { return RequestText("LEAVE").field(ticket).text(); }

std::string turnRequest(std::string_view ticket, int32_t matchNumber, int32_t turnNumber,
                        const std::vector<TurnOrder>& orders) {
    RequestText request("TURN");
    // The count goes before the orders, three numbers each: two orders give 2 and then six
    // numbers, and an empty turn gives just 0.
    request.field(ticket).field(matchNumber).field(turnNumber).field(int64_t(orders.size()));
    for (const TurnOrder& o : orders) request.field(o.source).field(o.target).field(o.ships);
    return request.text();
}

// Holds exactly one order, so unlike TURN it has no count; a sequence number takes the turn
// number's place.
std::string launchRequest(std::string_view ticket, int32_t matchNumber, int32_t sequence, const TurnOrder& order) {
    return RequestText("LAUNCH")
        .field(ticket)
        .field(matchNumber)
        .field(sequence)
        .field(order.source)
        .field(order.target)
        .field(order.ships)
        .text();
}

std::string againRequest(std::string_view ticket, int32_t matchNumber) {
    return RequestText("AGAIN").field(ticket).field(matchNumber).text();
}

namespace {

ReadResult<OnlineReply> failed(const char* message) { return {std::nullopt, message}; }

std::string_view withoutCarriageReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Line 1 after "OK": the seven fields and the mode word with its own fields.
const char* readFirstLine(const std::vector<std::string_view>& words, OnlineReply& r) {
    // The caller has checked that word 0 is "OK". Words 1 to 7 are room code, seat, match, turn,
    // status, own flag and others count. A null return means success; on failure r may be partly
    // filled.
    if (words.size() < 8) return "Invalid match response";
    const auto seat = parseInt32(words[2]), match = parseInt32(words[3]), turn = parseInt32(words[4]);
    const auto own = parseInt32(words[6]), others = parseInt32(words[7]);
    if (!seat || !match || !turn || !own || !others) return "Invalid match response";
    if (*seat < 1 || *seat > 59) return "Invalid match response";
    r.roomCode = std::string(words[1]);
    r.seat = *seat;
    r.matchNumber = *match;
    r.turnNumber = *turn;
    const std::optional<RoomStatus> status = roomStatusFromWord(words[5]);
    if (!status) return "Invalid match response";
    r.status = *status;
    r.ownFlag = *own != 0;
    r.othersCount = *others;
    if (words.size() > 8 && words[8] == "live") {
        r.live = true;
        // Relies on the status set above. A live room that is waiting or closed needs no
        // acknowledgement, but one playing or finished must send both numbers.
        if (r.boardExpected()) {
            const auto seq = words.size() > 9 ? parseInt32(words[9]) : std::nullopt;
            const auto ok = words.size() > 10 ? parseInt32(words[10]) : std::nullopt;
            if (!seq || !ok) return "Missing launch acknowledgement";
            r.ackSequence = *seq;
            r.ackSucceeded = *ok != 0;
        }
    } else if (words.size() > 9 && words[8] == "turn") {
        // A limit of 200 becomes 60 and 0 becomes 1; one that does not parse leaves the default of
        // 32 rather than failing the reply.
        if (const auto limit = parseInt32(words[9])) r.orderLimit = std::clamp(*limit, 1, 60);
    }
    return nullptr;
}

// Runs after readFirstLine, since it uses the status, and for the defaults also the own flag and
// others count.
const char* readRoster(const std::vector<std::string_view>& words, bool privateRoom, OnlineReply& r) {
    RoomRoster& roster = r.roster;
    // Only a Quick Match may omit the roster. It then counts one player while waiting and two
    // otherwise, and sent stays false to mark the values as defaults.
    if (words.empty()) {
        if (privateRoom) return "Missing room roster";
        roster.players = r.status == RoomStatus::Waiting ? 1 : 2;
        roster.capacity = 2;
        roster.playersLeft = roster.players;
        roster.readyCount = (r.ownFlag ? 1 : 0) + r.othersCount;
        roster.active = true;
        roster.aiRivals = 0;
        return nullptr;
    }
    if (words[0] != "ROOM" || words.size() < 6) return "Invalid room roster";
    std::optional<int32_t> n[5];
    for (int i = 0; i < 5; ++i) {
        n[i] = parseInt32(words[size_t(i) + 1]);
        if (!n[i]) return "Invalid room roster";
    }
    const int32_t players = *n[0], capacity = *n[1], left = *n[2], ready = *n[3], active = *n[4];
    // The players left are bounded by the capacity, but the ready ones by the players present.
    if (capacity < 2 || capacity > 59 || players < 1 || players > capacity || left < 0 || left > capacity ||
        ready < 0 || ready > players || (active != 0 && active != 1))
        return "Invalid room roster";
    // Filled by position, so the values must follow the order in which RoomRoster declares its
    // fields.
    roster = RoomRoster{players, capacity, left, ready, active == 1, {}, 0, true};
    size_t next = 6;
    if (r.status == RoomStatus::Waiting && privateRoom) {
        // Exactly one word per player is taken, so a player named "BOTS" is not mistaken for the
        // marker that may follow. The limit of 16 counts bytes.
        for (int32_t p = 0; p < players; ++p, ++next) {
            if (next >= words.size() || words[next].size() > 16) return "Missing player name";
            roster.names.emplace_back(words[next] == "." ? std::string_view() : words[next]);
        }
    }
    // In a room past waiting no names are read, so the word right after the five numbers must
    // already be "BOTS". AI seats count towards the limit of 59: capacity 57 with 3 bots is
    // refused.
    if (next < words.size()) {
        if (words[next] != "BOTS" || next + 1 >= words.size()) return "Invalid AI seats";
        const auto bots = parseInt32(words[next + 1]);
        if (!bots || *bots < 0 || *bots > 5 || capacity + *bots > 59) return "Invalid AI seats";
        roster.aiRivals = *bots;
    }
    return nullptr;
}

}  // namespace

ReadResult<OnlineReply> readOnlineReply(std::string_view text, bool privateRoom, int64_t impactsAfterTick) {
    ServerReply in(text);
    const auto firstLine = in.line();
    if (!firstLine) return failed("Invalid match response");
    const auto first = splitWords(*firstLine);
    OnlineReply reply;
    // An error reply is a successful read: it returns a value with only errorCode set, and the
    // following lines are not looked at.
    if (!first.empty() && first[0] == "ERR") {
        if (first.size() < 2) return failed("Invalid match response");
        reply.errorCode = std::string(first[1]);
        return {std::move(reply), {}};
    }
    if (first.empty() || first[0] != "OK") return failed("Invalid match response");
    if (const char* error = readFirstLine(first, reply)) return failed(error);

    // Both lines are taken even when no board is expected, because the roster is whatever words
    // remain after them. A missing line reads as empty.
    const std::string_view boardLine = withoutCarriageReturn(in.line().value_or(""));
    const std::string_view thirdLine = withoutCarriageReturn(in.line().value_or(""));
    if (const char* error = readRoster(in.remainingWords(), privateRoom, reply)) return failed(error);

    if (reply.boardExpected()) {
        const MatchMode mode = reply.live ? MatchMode::RealTime : MatchMode::TurnBased;
        auto board = readSnapshot(boardLine, reply.seat, mode);
        if (!board) return {std::nullopt, board.error};
        if (reply.live) {
            // Needs the board just read, so this must run before the board is moved into the
            // reply.
            auto impacts = readImpacts(thirdLine, *board.value, reply.seat, impactsAfterTick);
            if (!impacts) return {std::nullopt, impacts.error};
            reply.impacts = std::move(*impacts.value);
        } else if (thirdLine != "-") {
            // The carriage return was stripped earlier, so "-" is recognised with either line
            // ending. Any other text, even an empty line, has to read as a board.
            auto start = readSnapshot(thirdLine, reply.seat, mode);
            if (!start) return {std::nullopt, start.error};
            reply.turnStart = std::move(start.value);
        }
        reply.board = std::move(board.value);
    }
    return {std::move(reply), {}};
}

}  // namespace vandrel
