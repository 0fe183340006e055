// The reaction to each error code, per channel.
#include <gtest/gtest.h>

#include "protocol/error_codes.h"

namespace vandrel {
namespace {

// Checks that the code word of an error reply is matched exactly, case and blanks included, and
// that each channel has its own reaction to it. Online codes give a message with two flags,
// Friends codes a message, and the presence check only answers whether the key is refused. The
// same word can therefore end differently: "expired" has its own text online, falls to the general
// text in Friends, and refuses the key in presence.
TEST(ErrorCodes, OnlineReactions) {
    const struct {
        const char* code;
        bool connecting;
        OnlineErrorReaction reaction;
    } cases[] = {
        {"need_players", false, {"Waiting for another player.", false, false}},
        {"host_only", false, {"Only the host can start.", false, false}},
        {"illegal_orders", false, {"Orders rejected. Refreshing the board.", false, true}},
        {"already_committed", false, {"Orders rejected. Refreshing the board.", false, true}},
        {"room_unavailable", false, {"That room is full or no longer available.", true, false}},
        {"expired", false, {"This session has expired.", true, false}},
        {"rate_limit", false, {"Too many attempts. Try again in a minute.", true, false}},
        {"upgrade_required", false, {"The client and server need matching private-room support.", true, false}},
        {"bad_request", true, {"The client and server need matching private-room support.", true, false}},
        {"bad_request", false, {"Match unavailable. Try again.", true, false}},
        {"Expired", false, {"Match unavailable. Try again.", true, false}},
        {"expired ", false, {"Match unavailable. Try again.", true, false}},
        {"", false, {"Match unavailable. Try again.", true, false}},
    };
    // The connecting flag decides what bad_request means: with true it gives the same text as
    // upgrade_required, with false the general fallback. "Expired" and "expired " also reach the
    // fallback, so nothing is lowercased or trimmed before the lookup.
    for (const auto& c : cases) EXPECT_EQ(onlineErrorReaction(c.code, c.connecting), c.reaction) << c.code;
}

TEST(ErrorCodes, FriendsMessagesAndThePresenceKeyRefusal) {
    const std::pair<const char*, const char*> friends[] = {
        {"unknown_code", "No pilot has that code. Check all eight digits."},
        {"friends_only", "Both pilots must accept before sending a map."},
        {"inbox_full", "Their inbox is full."},
        {"list_full", "The friend list is full."},
        {"rate_limit", "Please try again in a minute."},
        {"expired", "Could not complete the Friends request."},
        {"LIST_FULL", "Could not complete the Friends request."},
    };
    // A code without a Friends text of its own, such as "expired" here, must still give a readable
    // message.
    for (const auto& [code, message] : friends) EXPECT_EQ(friendsErrorMessage(code), message) << code;

    EXPECT_TRUE(presenceRefusesKey("expired"));
    EXPECT_TRUE(presenceRefusesKey("bad_request"));
    // "expire" is only a prefix of a refusing code, and rate_limit is a temporary refusal that
    // must leave the key usable.
    for (const char* code : {"rate_limit", "EXPIRED", "expire", ""}) EXPECT_FALSE(presenceRefusesKey(code)) << code;
}

}  // namespace
}  // namespace vandrel
