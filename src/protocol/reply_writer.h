// The server end of the reply layouts: presence, errors, the online play reply, the friends
// listing and the records replies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/friends_messages.h"
#include "protocol/records_messages.h"

namespace vandrel {

// The fields of an OK reply to a room request, in the order they are written.
struct RoomReplyFields {
    std::string roomCode;
    int32_t seat = 1;
    int32_t matchNumber = 0;
    int32_t turnNumber = 0;
    std::string status;  // "waiting", "playing", "finished" or "closed"
    bool ownFlag = false;
    int32_t others = 0;
    bool live = false;
    int32_t orderLimit = 32;  // turn based
    int32_t ackSequence = 0;  // real time, while playing or finished
    bool ackOk = true;
    std::string board = "-";  // line 2
    std::string line3 = "-";  // turn-start board or impact list
    bool withRoster = true;
    int32_t players = 1, capacity = 2, playersLeft = 1, readyCount = 0;
    bool activeFlag = true;
    bool withNames = false;
    std::vector<std::string> names;  // empty names are written as "."
    bool withBots = false;
    int32_t bots = 0;
};

std::string writeRoomReply(const RoomReplyFields& fields);
std::string writeErrorReply(std::string_view code);
std::string writeVersionReply(std::string_view version);

// The full friends listing, in the order it is written: the PILOT line, the friends (REQUEST,
// then FRIEND, then PENDING, as the caller gives them), the inbox, then any INVITER line.
struct MailLine {
    std::string mailId;
    std::string sender;
    std::string mapCode;
};
struct PilotListing {
    std::string friendCode;
    std::string pilotName;
    std::vector<FriendLine> friends;
    std::vector<MailLine> inbox;
    std::vector<InviterLine> inviters;
};
std::string writePilotListing(const PilotListing& listing);

std::string writeSavedReply(const SavedReply& saved);
std::string writeRecordsReply(const std::vector<RecordsGroup>& groups);
std::string writeBoardReply(const Board& board);

}  // namespace vandrel
