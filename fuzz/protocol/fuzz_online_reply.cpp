// readOnlineReply on any text. Byte 0 picks a private room (bit 0) and the tick after which
// impacts are kept (the rest, -1 to 126); the rest is the reply. An accepted reply keeps every
// range the layout promises; a refused one names one of the fixed messages.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "fuzz_state_checks.h"
#include "protocol/online_messages.h"

using namespace vandrel;

// Splits the input into two reader settings and a reply text, then checks the result in stages: a
// refusal, an error reply, the seat and roster, and last the board with its impacts. Refusals and
// error replies return early, so later checks can rely on a full reply; a broken check aborts the
// process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool privateRoom = data[0] & 1;
    // Byte 7 gives a private room and 7 >> 1 = 3, less 1 = 2, so impacts count from tick 3. Bytes
    // 0 and 1 give -1, which lets an impact at tick 0 through.
    const int64_t afterTick = int64_t(data[0] >> 1) - 1;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto read = readOnlineReply(text, privateRoom, afterTick);
    if (!read) {
        fuzz::require(!read.error.empty(), "a failed read names its error");
        return 0;
    }
    const OnlineReply& r = *read.value;
    if (!r.errorCode.empty()) return 0;
    fuzz::require(r.seat >= 1 && r.seat <= 59, "own seat in range");
    fuzz::require(r.orderLimit >= 1 && r.orderLimit <= 60, "order limit clamped");
    const RoomRoster& room = r.roster;
    fuzz::require(room.capacity >= 2 && room.capacity <= 59, "capacity in range");
    fuzz::require(room.players >= 1 && room.players <= room.capacity, "players in range");
    fuzz::require(room.playersLeft >= 0 && room.playersLeft <= room.capacity, "players left in range");
    fuzz::require(!room.sent || (room.readyCount >= 0 && room.readyCount <= room.players), "ready in range");
    // The sum has its own limit: 57 players with 3 rivals fit both single ranges but make 60
    // seats.
    fuzz::require(room.aiRivals >= 0 && room.aiRivals <= 5 && room.capacity + room.aiRivals <= 59, "AI seats");
    fuzz::require(room.sent || !privateRoom, "a private room always has a roster");
    const bool namesDue = privateRoom && r.status == RoomStatus::Waiting;
    // The cast cannot wrap, since players was checked to be at least 1.
    fuzz::require(room.names.size() == (namesDue ? size_t(room.players) : 0u), "one name per player when due");
    for (const std::string& name : room.names) fuzz::require(name.size() <= 16, "names of 16 at most");
    fuzz::require(r.board.has_value() == r.boardExpected(), "a board exactly when playing or finished");
    if (r.board) {
        fuzz::require(r.board->remote, "the board is a remote state");
        fuzz::require(!r.live || !r.turnStart, "no turn start in real time");
        // With afterTick 2 and a board at tick 5, only arrivals at 3, 4 and 5 pass.
        for (const Impact& impact : r.impacts)
            fuzz::require(impact.fleet.arrivalTick > afterTick && impact.fleet.arrivalTick <= r.board->tick,
                          "kept impacts lie in the window");
    } else {
        fuzz::require(!r.turnStart && r.impacts.empty(), "nothing of lines 2 and 3 without a board");
    }
    return 0;
}
