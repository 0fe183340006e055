// A room as the server keeps it: its settings, its seats and the match it plays. The whole
// record is stored as one text between requests, so nothing about a room lives only in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/request_reader.h"
#include "sim/records.h"

namespace vandrel {


struct RoomSeat {
    std::string ticket;  // the ticket's stored id; empty once the seat went to an AI
    std::string name;    // may be empty
    int64_t lastSeenMs = 0;
    bool active = true;     // still plays (false: no planet and no fleet; spectating)
    bool committed = false; // turn based: this turn's orders are in
    bool voted = false;     // finished: wants a rematch
    std::vector<TurnOrder> orders;  // turn based: the committed orders of this turn
    int64_t lastImpactTick = -1;      // real time: impacts up to this tick were sent
    int32_t lastAck = 0;              // real time: highest launch sequence handled
    bool lastAckOk = true;
    bool human() const { return !ticket.empty(); }
};

struct Room {
    int64_t id = 0;          // storage row; 0 before the room is first saved
    std::string code;        // six digits
    bool quick = false;
    bool live = false;
    RoomStatus status = RoomStatus::Waiting;
    int32_t matchNumber = 0;
    bool randomMap = false;  // a new seed for every rematch
    std::string mapCode;     // the map the next (or current) match is played on
    int32_t aiRivals = 0;
    Difficulty difficulty = Difficulty::Medium;
    int32_t capacity = 2;    // human seats
    int64_t createdMs = 0;
    int64_t lastHumanMs = 0;   // last time a human was in the room
    int64_t turnStartedMs = 0; // turn based: when the current turn began
    int64_t clockMs = 0;       // real time: wall time of the board's tick
    int32_t winner = 0;
    // Before the start: the human seats in order. During a match: every seat of the match,
    // seats[i] being seat i + 1; AI seats have no ticket.
    std::vector<RoomSeat> seats;
    std::string board;      // the match's board as a snapshot with the server's own seat numbers
    std::string turnStart;  // turn based: the board at the start of the turn just resolved, or "-"
    std::vector<Impact> recentImpacts;  // real time: landings not yet sent to every human

    int32_t humanCount() const;
    // Seat number (1-based) of a ticket, 0 when the ticket is not in the room.
    int32_t seatOf(std::string_view ticket) const;
};

std::string writeRoom(const Room& room);
std::optional<Room> readRoom(std::string_view text);

}  // namespace vandrel
