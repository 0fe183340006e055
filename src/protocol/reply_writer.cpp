#include "protocol/reply_writer.h"

#include "protocol/request_text.h"

namespace vandrel {

std::string writeRoomReply(const RoomReplyFields& f) {
    RequestText first("OK");
    first.field(f.roomCode).field(f.seat).field(f.matchNumber).field(f.turnNumber).field(f.status);
    first.field(f.ownFlag ? 1 : 0).field(f.others);
    const bool inMatch = f.status == "playing" || f.status == "finished";
    if (!f.live)
        first.field("turn").field(f.orderLimit);
    else if (inMatch)
        first.field("live").field(f.ackSequence).field(f.ackOk ? 1 : 0);
    else
        first.field("live");
    std::string out = first.text();
    out += '\n';
    out += f.board;
    out += '\n';
    out += f.line3;
    out += '\n';
    if (f.withRoster) {
        RequestText roster("ROOM");
        for (int64_t v : {f.players, f.capacity, f.playersLeft, f.readyCount, f.activeFlag ? 1 : 0}) roster.field(v);
        if (f.withNames)
            for (const std::string& name : f.names) roster.field(name.empty() ? std::string_view(".") : name);
        if (f.withBots) roster.field("BOTS").field(f.bots);
        out += roster.text();
        out += '\n';
    }
    return out;
}

std::string writeErrorReply(std::string_view code) { return RequestText("ERR").field(code).text() + "\n"; }

std::string writeVersionReply(std::string_view version) { return RequestText("VERSION").field(version).text() + "\n"; }

}  // namespace vandrel
