/*
 * Builds the request texts of the friends exchange and turns its reply text into a FriendsReply.
 * An inner request is finished text first, and socialRequest then places it as one field after the
 * pilot key. Reading shares one position in the reply: opening words, the pilot name, then the
 * listing lines, so the order of reads matters. Unfit opening words refuse the reply, while an
 * unfit listing line is just dropped.
 */
#include "protocol/friends_messages.h"

#include "protocol/request_text.h"
#include "protocol/server_reply.h"

namespace vandrel {

std::string friendsListRequest() { return "LIST"; }
std::string friendsInviteRequest(std::string_view friendCode) {
    return RequestText("INVITE").field(friendCode).text();
}
std::string friendsAddRequest(std::string_view friendCode) { return RequestText("ADD").field(friendCode).text(); }
std::string friendsRemoveRequest(std::string_view friendCode) {
    return RequestText("REMOVE").field(friendCode).text();
}
std::string friendsSendRequest(std::string_view friendCode, std::string_view mapCode) {
    return RequestText("SEND").field(friendCode).field(mapCode).text();
}
std::string friendsDismissRequest(std::string_view mailId) {
    return RequestText("DISMISS").field(mailId).text();
}
std::string friendsNameRequest(std::string_view pilotName) { return RequestText("NAME").field(pilotName).text(); }

std::string socialRequest(std::string_view pilotKey, std::string_view friendsRequest) {
    return RequestText("SOCIAL").field(pilotKey).field(friendsRequest).text();
}

namespace {

void readListingLine(std::string_view line, FriendsReply& reply) {
    const auto words = splitWords(line);
    // A short or blank line is skipped without failing the reply. The check also covers indexes 0
    // to 2 below.
    if (words.size() < 3) return;
    const std::string_view kind = words[0];
    if (kind == "FRIEND" || kind == "REQUEST" || kind == "PENDING") {
        int32_t presence = 0;
        // Without a fourth word, or with one that is neither of these two, presence stays 0 and
        // the entry is still listed.
        if (words.size() > 3 && words[3] == "online") presence = 2;
        else if (words.size() > 3 && words[3] == "offline") presence = 1;
        reply.friends.push_back({std::string(kind), std::string(words[1]), std::string(words[2]), presence});
    } else if (kind == "MAP") {
        if (words.size() < 4) return;
        // A map code that parseMapCode refuses drops only this mail, so the inbox holds parsed
        // maps only.
        if (auto map = parseMapCode(words[3]))
            reply.inbox.push_back({std::string(words[1]), std::string(words[2]), std::move(*map)});
    } else if (kind == "INVITER") {
        reply.inviters.push_back({std::string(words[1]), std::string(words[2])});
    }
}

}  // namespace

std::optional<FriendsReply> readFriendsReply(std::string_view text) {
    ServerReply in(text);
    const auto first = in.word();
    const auto second = in.word();
    if (!first || !second) return std::nullopt;
    FriendsReply reply;
    if (*first == "ERR") {
        reply.errorCode = std::string(*second);
        return reply;
    }
    if (*first != "PILOT") return std::nullopt;
    const auto name = in.word();
    if (!name) return std::nullopt;
    reply.friendCode = std::string(*second);
    reply.pilotName = std::string(*name);
    // Without this read the loop would take the remainder of the PILOT line as its first listing
    // line.
    in.line();  // the rest of the line holding the pilot name
    while (const auto line = in.line()) readListingLine(*line, reply);
    return reply;
}

}  // namespace vandrel
