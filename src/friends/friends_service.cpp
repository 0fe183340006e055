/*
 * Keeps the pilot, friends list and inbox current through one request at a time. sendSocial starts
 * a request; update, run once per frame, polls for the reply, passes a good body to readBody and
 * then decides whether an invite lookup or a list refresh goes out next. The panel on screen is
 * passed in rather than stored, so closing the share panel is reported back through a flag.
 * nextRefresh paces the sending, while notice and lastStatus feed statusLine.
 */
#include "friends/friends_service.h"

#include <algorithm>

#include "protocol/error_codes.h"
#include "protocol/friends_messages.h"
#include "storage/pilot_profile.h"

namespace vandrel {

namespace {

constexpr int64_t kPanelRefreshMs = 8000;
constexpr int64_t kClosedRefreshMs = 45000;
constexpr int64_t kPresenceFreshMs = 60000;
constexpr int64_t kToastMs = 3000;

int kindOrder(const std::string& kind) {
    if (kind == "REQUEST") return 0;
    if (kind == "FRIEND") return 1;
    return 2;
}

bool isListPanel(FriendsPanel state) {
    return state == FriendsPanel::Friends || state == FriendsPanel::Pilot || state == FriendsPanel::AddFriend || state == FriendsPanel::Inbox ||
           state == FriendsPanel::ShareMap;
}

}  // namespace

FriendsService::FriendsService(std::string key, Starter starter) : pilotKey(std::move(key)), start(std::move(starter)) {
    if (!start) start = [](std::string text) { return startFriendsRequest(std::move(text)); };
}

void FriendsService::sendSocial(const std::string& friendsRequest, const std::string& successNotice, int64_t nowMs) {
    if (inFlight()) return;
    if (pilotKey.empty()) pilotKey = PilotProfile::loadKey(true);
    // Set before the key is checked, so after a profile failure update waits 8 seconds instead of
    // trying again on the next frame: a failure at 10000 holds until 18000.
    nextRefresh = nowMs + kPanelRefreshMs;
    if (pilotKey.empty()) {
        notice = kProfileFailure;
        return;
    }
    pendingNotice = successNotice;
    inFlightIsList = friendsRequest == friendsListRequest();
    request = start(socialRequest(pilotKey, friendsRequest));
}

bool FriendsService::readBody(const std::string& body, int64_t nowMs, FriendsPanel shown, bool& closeShare) {
    std::optional<FriendsReply> reply = readFriendsReply(body);
    if (!reply) return false;
    // An error code is still a readable reply: the status stays 1, and the lists already held are
    // left as they were.
    if (!reply->errorCode.empty()) {
        notice = friendsErrorMessage(reply->errorCode);
        return true;
    }
    friendCode = reply->friendCode;
    pilotName = reply->pilotName;
    friends = std::move(reply->friends);
    inbox = std::move(reply->inbox);
    // Matched against the current inviteCode, so a reply that names another inviter leaves
    // inviterName alone.
    for (const InviterLine& inviter : reply->inviters)
        if (shown == FriendsPanel::Invite && inviter.friendCode == inviteCode) inviterName = inviter.pilotName;
    lastUpdate = nowMs;
    // Stable, so entries of one kind keep the reply's order: FRIEND a, REQUEST b, FRIEND c becomes
    // b, a, c.
    std::stable_sort(friends.begin(), friends.end(), [](const FriendEntry& a, const FriendEntry& b) {
        return kindOrder(a.kind) < kindOrder(b.kind);
    });
    if (!pendingNotice.empty()) notice = pendingNotice;
    else if (notice == kProfileFailure) notice.clear();
    if (closeAfterSend && shown == FriendsPanel::ShareMap) {
        toast = pendingNotice;
        toastUntil = nowMs + kToastMs;
        closeShare = true;
    }
    return true;
}

bool FriendsService::update(int64_t nowMs, bool mayRefresh, FriendsPanel shown) {
    bool closeShare = false;
    if (std::optional<Reply> reply = request.poll()) {
        lastStatus = reply->status;
        if (lastStatus == 1 && !readBody(reply->body, nowMs, shown, closeShare)) lastStatus = 4;
        // The rest of this call then treats the panel as closed, which puts the next refresh 45
        // seconds off instead of 8.
        if (closeShare) shown = FriendsPanel::None;
        // Cleared after readBody has read it and whatever the outcome, so a later reply to a plain
        // refresh can't close the panel.
        closeAfterSend = false;
        if (lastStatus != 1) {
            // statusLine prefers a notice to the status text, so an old notice would hide the
            // failure.
            notice.clear();
            if (shown == FriendsPanel::Invite) inviteLookup = true;
        }
        nextRefresh = nowMs + (shown == FriendsPanel::None ? kClosedRefreshMs : kPanelRefreshMs);
    }
    if (shown == FriendsPanel::Invite && !inFlight() && inviteLookup) {
        // With the pilot known from a good reply, the lookup skips the wait for nextRefresh;
        // otherwise it waits, and asks for the list first if friendCode is still empty.
        if (lastStatus == 1 && !friendCode.empty()) {
            inviteLookup = false;
            sendSocial(friendsInviteRequest(inviteCode), "", nowMs);
        } else if (nowMs >= nextRefresh) {
            if (friendCode.empty()) {
                sendSocial(friendsListRequest(), "", nowMs);
            } else {
                inviteLookup = false;
                sendSocial(friendsInviteRequest(inviteCode), "", nowMs);
            }
        }
    }
    const bool listDue = isListPanel(shown) || (shown == FriendsPanel::None && mayRefresh && !pilotKey.empty());
    if (!inFlight() && nowMs >= nextRefresh && listDue) sendSocial(friendsListRequest(), "", nowMs);
    return closeShare;
}

std::string FriendsService::statusLine() const {
    if (!inFlight()) {
        if (!notice.empty()) return notice;
        switch (lastStatus) {
        case 2: return "Offline, friends unavailable.";
        case 3: return "Can't reach the Friends server. Retrying shortly.";
        case 4: return "Unexpected reply from the Friends server. Retrying shortly.";
        default: return {};
        }
    }
    if (lastStatus != 1) return "Connecting...";
    if (!inFlightIsList) return "Updating...";
    if (notice.empty()) return "Refreshing...";
    return notice;
}

int32_t FriendsService::badgeCount() const {
    const auto requests = std::count_if(friends.begin(), friends.end(), [](const FriendEntry& e) { return e.kind == "REQUEST"; });
    return int32_t(requests) + int32_t(inbox.size());
}

int32_t FriendsService::shownPresence(const FriendEntry& entry, int64_t nowMs) const {
    return lastStatus == 1 && nowMs - lastUpdate < kPresenceFreshMs ? entry.presence : 0;
}

void FriendsService::lookUpInvite(const std::string& code) {
    inviteCode = code;
    inviterName.clear();
    inviteLookup = true;
    notice.clear();
}

}  // namespace vandrel
