/*
 * Turns a room into one text and back. writeRoom puts the settings and counts on a first line,
 * then a line each for map, board and turn start, then one line for each seat and impact; readRoom
 * relies on that order and on the counts. The storage row id is not in the text, so a room read
 * back has id 0.
 */
#include "server/room.h"

#include <sstream>

#include "sim/snapshot.h"

namespace vandrel {

int32_t Room::humanCount() const {
    int32_t count = 0;
    for (const RoomSeat& s : seats) count += s.human() ? 1 : 0;
    return count;
}

int32_t Room::seatOf(std::string_view ticket) const {
    // AI seats are skipped, so an empty ticket finds no seat.
    for (size_t i = 0; i < seats.size(); ++i)
        if (seats[i].human() && seats[i].ticket == ticket) return int32_t(i + 1);
    return 0;
}

namespace {

// An empty word would vanish between the spaces and shift the fields after it, so it is written as
// a dash. A text that is itself a dash reads back as empty.
std::string orDash(const std::string& text) { return text.empty() ? "-" : text; }
std::string undash(const std::string& text) { return text == "-" ? std::string() : text; }

}  // namespace

std::string writeRoom(const Room& r) {
    std::ostringstream out;
    out << "VRM1 " << r.code << ' ' << r.quick << ' ' << r.live << ' ' << int(r.status) << ' ' << r.matchNumber << ' '
        << r.randomMap << ' ' << r.aiRivals << ' ' << int(r.difficulty) << ' ' << r.capacity << ' ' << r.createdMs
        << ' ' << r.lastHumanMs << ' ' << r.turnStartedMs << ' ' << r.clockMs << ' ' << r.winner << ' '
        << r.seats.size() << ' ' << r.recentImpacts.size() << '\n';
    out << orDash(r.mapCode) << '\n' << orDash(r.board) << '\n' << orDash(r.turnStart) << '\n';
    for (const RoomSeat& s : r.seats) {
        out << orDash(s.ticket) << ' ' << orDash(s.name) << ' ' << s.lastSeenMs << ' ' << s.active << ' '
            << s.committed << ' ' << s.voted << ' ' << s.lastImpactTick << ' ' << s.lastAck << ' ' << s.lastAckOk
            << ' ' << s.orders.size();
        for (const TurnOrder& o : s.orders) out << ' ' << o.source << ' ' << o.target << ' ' << o.ships;
        out << '\n';
    }
    for (const Impact& i : r.recentImpacts) out << writeImpact(i) << '\n';
    return out.str();
}

std::optional<Room> readRoom(std::string_view text) {
    std::istringstream in{std::string(text)};
    Room r;
    std::string magic;
    int status = 0, difficulty = 0;
    size_t seatCount = 0, impactCount = 0;
    in >> magic >> r.code >> r.quick >> r.live >> status >> r.matchNumber >> r.randomMap >> r.aiRivals >> difficulty >>
        r.capacity >> r.createdMs >> r.lastHumanMs >> r.turnStartedMs >> r.clockMs >> r.winner >> seatCount >>
        impactCount;
    // Checked before the casts to enums and before the resizes, so a damaged text can neither give
    // an undefined status nor ask for a huge list.
    if (!in || magic != "VRM1" || status < 0 || status > 3 || difficulty < 0 || difficulty > 3 || seatCount > 59 ||
        impactCount > 4096)
        return std::nullopt;
    r.status = RoomStatus(status);
    r.difficulty = Difficulty(difficulty);
    // Extraction stops before the newline; left there, it would be taken for an empty map line.
    in.ignore(1);
    std::string line;
    std::getline(in, line);
    r.mapCode = undash(line);
    std::getline(in, line);
    r.board = undash(line);
    // The dash is kept here, unlike in the two lines before: replies send it as it stands.
    std::getline(in, r.turnStart);
    r.seats.resize(seatCount);
    for (RoomSeat& s : r.seats) {
        size_t orders = 0;
        in >> s.ticket >> s.name >> s.lastSeenMs >> s.active >> s.committed >> s.voted >> s.lastImpactTick >>
            s.lastAck >> s.lastAckOk >> orders;
        if (!in || orders > 4096) return std::nullopt;
        s.ticket = undash(s.ticket);
        s.name = undash(s.name);
        s.orders.resize(orders);
        for (TurnOrder& o : s.orders) in >> o.source >> o.target >> o.ships;
    }
    r.recentImpacts.resize(impactCount);
    for (Impact& i : r.recentImpacts) {
        int repelledFlag = 0;
        in >> i.fleet.arrivalTick >> i.fleet.launchTick >> i.fleet.seat >> i.fleet.source >> i.fleet.target >>
            i.fleet.ships >> i.previousOwner >> repelledFlag;
        i.repelled = repelledFlag == 0;
    }
    // Catches a text that ends early, within the last seat's orders or the impacts.
    if (!in) return std::nullopt;
    return r;
}

}  // namespace vandrel
