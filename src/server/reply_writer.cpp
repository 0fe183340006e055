/*
 * Builds the text replies. A room reply is a line of words separated by single spaces, the board
 * line, a third line and an optional ROOM line. Readers go by position, so the order of the calls
 * is the format.
 */
#include "server/reply_writer.h"

namespace vandrel {

namespace {

void add(std::string& out, int64_t value) {
    out += ' ';
    out += std::to_string(value);
}

void add(std::string& out, std::string_view word) {
    out += ' ';
    out += word;
}

}  // namespace

std::string writeRoomReply(const RoomReplyFields& f) {
    std::string out = "OK";
    add(out, f.roomCode);
    add(out, f.seat);
    add(out, f.matchNumber);
    add(out, f.turnNumber);
    add(out, f.status);
    add(out, f.ownFlag ? 1 : 0);
    add(out, f.others);
    // The acknowledgement has a meaning only once a match exists, so a waiting live room ends its
    // line at "live".
    const bool inMatch = f.status == "playing" || f.status == "finished";
    if (f.live) {
        add(out, "live");
        if (inMatch) {
            add(out, f.ackSequence);
            add(out, f.ackOk ? 1 : 0);
        }
    } else {
        add(out, "turn");
        add(out, f.orderLimit);
    }
    out += '\n';
    out += f.board;
    out += '\n';
    out += f.line3;
    out += '\n';
    if (f.withRoster) {
        out += "ROOM";
        for (int64_t v : {f.players, f.capacity, f.playersLeft, f.readyCount, f.activeFlag ? 1 : 0}) add(out, v);
        // An empty name becomes a dot, which keeps one word per seat.
        if (f.withNames)
            for (const std::string& name : f.names) add(out, name.empty() ? std::string_view(".") : name);
        if (f.withBots) {
            add(out, "BOTS");
            add(out, f.bots);
        }
        out += '\n';
    }
    return out;
}

std::string writeErrorReply(std::string_view code) { return "ERR " + std::string(code) + "\n"; }

std::string writeVersionReply(std::string_view version) { return "VERSION " + std::string(version) + "\n"; }

}  // namespace vandrel
