// The friends service: the device's pilot as the server knows it, the friends list, the inbox
// of maps received, the one friends request in flight, and the notices and toast its replies
// give. The friends screen (friends_screen.h) shows it. Owned by the run loop for the whole
// run; all of it on the UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mapgen/map_spec.h"
#include "net/pending_request.h"
#include "protocol/friends_messages.h"

namespace vandrel {

// The panels of the friends screen; None when it is closed. The service's refreshes follow
// the panel shown.
enum class FriendsPanel : int32_t {
    None,
    Friends,
    Pilot,
    AddFriend,
    Invite,
    Inbox,
    ShareMap,
    EnterCode,
    EditName,
    SharedMap,
    ReplaceGame,
    FriendDetails,
    RemoveFriend,
};

// A friend, request or pending request, and a map received, as the friends reply lists them.
using FriendEntry = FriendLine;
using InboxEntry = MapLine;

inline constexpr const char* kProfileFailure = "Could not save this device's pilot profile.";

struct FriendsService {
    using Reply = FriendsChannelReply;
    using Starter = std::function<PendingResult<Reply>(std::string request)>;

    // pilotKey: the device's key as it stands (PilotProfile::loadKey without creating it). The
    // starter runs a request on the friends channel; tests give their own.
    explicit FriendsService(std::string key = {}, Starter starter = {});

    std::string pilotKey;
    std::string friendCode;
    std::string pilotName;
    std::string notice;
    std::string pendingNotice;
    std::vector<FriendEntry> friends;
    std::vector<InboxEntry> inbox;
    std::string inviteCode;  // the invite being looked up or shown
    std::string inviterName;
    bool inviteLookup = false;
    bool closeAfterSend = false;  // the map being sent closes the share panel once it is sent
    std::string toast;
    int64_t toastUntil = 0;
    PendingResult<Reply> request;
    bool inFlightIsList = false;
    int64_t nextRefresh = 0;
    int64_t lastUpdate = 0;
    int32_t lastStatus = 0;  // 0 none yet, 1 good, 2 offline, 3 unreachable, 4 unexpected reply

    Starter start;

    bool inFlight() const { return request.valid(); }
    // No request in flight and the friend code known: the actions that need the server may run.
    bool idle() const { return !inFlight() && !friendCode.empty(); }

    // Sends "SOCIAL", the key and the request, unless a request is in flight.
    void sendSocial(const std::string& friendsRequest, const std::string& successNotice, int64_t nowMs);
    // Once per frame: collects a finished reply, sends the invite lookup and background lists.
    // mayRefresh: no match in progress and no other screen needs the player; `shown`: the
    // panel on screen. True when the share panel is to close, its map sent.
    bool update(int64_t nowMs, bool mayRefresh, FriendsPanel shown);
    // Reads a good reply's body; false when it is no friends reply. `closeShare` is set when
    // the share panel is to close.
    bool readBody(const std::string& body, int64_t nowMs, FriendsPanel shown, bool& closeShare);

    std::string statusLine() const;
    bool statusIsWarning() const { return statusLine() == kProfileFailure; }
    int32_t badgeCount() const;
    // What is shown for a friend: its presence while the last good reply is fresh, else 0.
    int32_t shownPresence(const FriendEntry& entry, int64_t nowMs) const;
    bool toastShown(int64_t nowMs) const { return !toast.empty() && nowMs < toastUntil; }

    // Looks the invite up once the pilot is known.
    void lookUpInvite(const std::string& code);
};

}  // namespace vandrel
