/*
 * Translates error codes into player messages and, for online play, into two flags that go with
 * them. The functions hold no state, and the two message functions end in a general answer for
 * codes they do not list. The same code can read differently in each.
 */
#include "protocol/error_codes.h"

namespace vandrel {

OnlineErrorReaction onlineErrorReaction(std::string_view code, bool privateRoomConnecting) {
    static constexpr const char* kUpgrade = "The client and server need matching private-room support.";
    static constexpr const char* kUnavailable = "Match unavailable. Try again.";
    if (code == "need_players") return {"Waiting for another player.", false, false};
    if (code == "host_only") return {"Only the host can start.", false, false};
    if (code == "illegal_orders" || code == "already_committed")
        return {"Orders rejected. Refreshing the board.", false, true};
    if (code == "room_unavailable") return {"That room is full or no longer available.", true, false};
    if (code == "expired") return {"This session has expired.", true, false};
    if (code == "rate_limit") return {"Too many attempts. Try again in a minute.", true, false};
    if (code == "upgrade_required") return {kUpgrade, true, false};
    // While a private room is connecting, this code gives the same answer as `upgrade_required`;
    // otherwise it gives the same answer as an unlisted code.
    if (code == "bad_request") return {privateRoomConnecting ? kUpgrade : kUnavailable, true, false};
    return {kUnavailable, true, false};
}

std::string friendsErrorMessage(std::string_view code) {
    if (code == "unknown_code") return "No pilot has that code. Check all eight digits.";
    if (code == "friends_only") return "Both pilots must accept before sending a map.";
    if (code == "inbox_full") return "Their inbox is full.";
    if (code == "list_full") return "The friend list is full.";
    if (code == "rate_limit") return "Please try again in a minute.";
    return "Could not complete the Friends request.";
}

// Other codes, `rate_limit` among them, do not count as a refusal of the key.
bool presenceRefusesKey(std::string_view code) { return code == "expired" || code == "bad_request"; }

}  // namespace vandrel
