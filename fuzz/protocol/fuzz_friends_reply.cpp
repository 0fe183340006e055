// readFriendsReply on any text. An accepted listing holds only known kinds, one-word fields
// and maps that read back from their codes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_state_checks.h"
#include "protocol/friends_messages.h"
#include "protocol/server_reply.h"

using namespace vandrel;

namespace {
// Reads the input as a friends listing and checks what an accepted one holds, leaving at once when
// the reader refuses it. An error reply takes a short path of its own, and a full listing has its
// friends, inbox and inviters checked in turn. The word test wants a single piece equal to the
// whole text, so padding lost in splitting still fails it.
bool oneWord(const std::string& text) { return splitWords(text).size() == 1 && splitWords(text)[0] == text; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto reply = readFriendsReply(text);
    if (!reply) return 0;
    // A reply with an error code must carry no listing, so it returns before the checks meant for
    // a full one.
    if (!reply->errorCode.empty()) {
        fuzz::require(oneWord(reply->errorCode), "the code is one word");
        fuzz::require(reply->friends.empty() && reply->inbox.empty() && reply->pilotName.empty(), "nothing else");
        return 0;
    }
    fuzz::require(oneWord(reply->friendCode) && oneWord(reply->pilotName), "pilot fields are words");
    for (const FriendLine& f : reply->friends) {
        fuzz::require(f.kind == "FRIEND" || f.kind == "REQUEST" || f.kind == "PENDING", "known kind");
        fuzz::require(oneWord(f.friendCode) && oneWord(f.pilotName), "friend fields are words");
        fuzz::require(f.presence >= 0 && f.presence <= 2, "presence in range");
    }
    for (const MapLine& m : reply->inbox) {
        fuzz::require(oneWord(m.mailId) && oneWord(m.sender), "mail fields are words");
        // Compared as maps, not as text, and tested for a value first because a failed parse has
        // nothing to compare.
        const auto again = parseMapCode(m.map.code());
        fuzz::require(again && *again == m.map, "an inbox map reads back from its code");
    }
    for (const InviterLine& i : reply->inviters)
        fuzz::require(oneWord(i.friendCode) && oneWord(i.pilotName), "inviter fields are words");
    return 0;
}
