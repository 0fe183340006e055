/*
 * Writes the reply texts that the readers of the friends, online, presence and records exchanges
 * take apart. Field order here has to match the order of reads there, because most values carry no
 * label. Flags go out as 1 or 0, and lines end with a line feed. Values are written as given,
 * without checking the ranges the readers demand.
 */
#include "protocol/reply_writer.h"

#include "protocol/request_text.h"

namespace vandrel {

std::string writeRoomReply(const RoomReplyFields& f) {
    RequestText first("OK");
    first.field(f.roomCode).field(f.seat).field(f.matchNumber).field(f.turnNumber).field(f.status);
    first.field(f.ownFlag ? 1 : 0).field(f.others);
    // These are the two statuses for which OnlineReply::boardExpected is true. A live reply must
    // then carry the two acknowledgement fields, or readOnlineReply refuses it.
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
        // An empty name is sent as "." to keep its place, because the reader counts one word per
        // player; readRoster turns it back into an empty name.
        if (f.withNames)
            for (const std::string& name : f.names) roster.field(name.empty() ? std::string_view(".") : name);
        if (f.withBots) roster.field("BOTS").field(f.bots);
        out += roster.text();
        out += '\n';
    }
    return out;
}

std::string writePilotListing(const PilotListing& listing) {
    std::string out = RequestText("PILOT").field(listing.friendCode).field(listing.pilotName).text() + "\n";
    for (const FriendLine& f : listing.friends) {
        RequestText line(f.kind);
        line.field(f.friendCode).field(f.pilotName);
        // Presence 0 adds no word, which readListingLine reads back as 0.
        if (f.presence == 2) line.field("online");
        if (f.presence == 1) line.field("offline");
        out += line.text() + "\n";
    }
    for (const MailLine& m : listing.inbox)
        out += RequestText("MAP").field(m.mailId).field(m.sender).field(m.mapCode).text() + "\n";
    for (const InviterLine& i : listing.inviters)
        out += RequestText("INVITER").field(i.friendCode).field(i.pilotName).text() + "\n";
    return out;
}

std::string writeSavedReply(const SavedReply& s) {
    // The other fields are dropped here. readSavedReply compares the complete text, so nothing may
    // be added to it.
    if (s.plain) return "SAVED\n";
    RequestText text("SAVED2");
    text.field(s.bestTurns).field(s.bestShips).field(s.status).field(s.holder).field(int64_t(s.holderCount));
    return text.text() + "\n";
}

std::string writeRecordsReply(const std::vector<RecordsGroup>& groups) {
    // With no groups this line is the whole reply, and readRecordsReply returns an empty list for
    // it, not none.
    std::string out = "RECORDS\n";
    for (const RecordsGroup& g : groups) {
        RequestText line("LEVEL");
        line.field(int64_t(g.level)).field(g.yourTurns).field(g.yourShips).field(g.target).field(g.recordTurns);
        line.field(g.recordShips).field(g.holder).field(int64_t(g.holders)).field(int64_t(g.youHold ? 1 : 0));
        out += line.text() + "\n";
    }
    return out;
}

namespace {

// Shared by the ME and ROW lines, in the order readBoardRowTail expects. The caller writes the
// rank first.
void boardRowFields(RequestText& line, const BoardRow& r) {
    line.field(r.pilotName).field(int64_t(r.cleared)).field(r.points).field(r.ships).field(int64_t(r.isMe ? 1 : 0));
}

}  // namespace

std::string writeBoardReply(const Board& b) {
    std::string out = RequestText("BOARD").field(int64_t(b.total)).field(int64_t(b.offset)).text() + "\n";
    RequestText me("ME");
    me.field(int64_t(b.myRank));
    // An unranked player gives just "ME 0". For a ranked one the rank sent is b.myRank; b.me.rank
    // is not used.
    if (b.myRank > 0) boardRowFields(me, b.me);
    out += me.text() + "\n";
    for (const BoardRow& r : b.rows) {
        RequestText line("ROW");
        line.field(int64_t(r.rank));
        boardRowFields(line, r);
        out += line.text() + "\n";
    }
    return out;
}

std::string writeErrorReply(std::string_view code) { return RequestText("ERR").field(code).text() + "\n"; }

std::string writeVersionReply(std::string_view version) { return RequestText("VERSION").field(version).text() + "\n"; }

}  // namespace vandrel
