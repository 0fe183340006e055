/*
 * Runs the friends panels' state together with the requests behind them. The open functions set
 * the panel and the fields it starts from; openFriends and openPilot also ask for the list, while
 * openInvite leaves its lookup to update. Called once per frame, update polls the request in
 * flight, lets readBody store a good reply, and sends whatever the panel now shown calls for.
 * Since the panel is a member here, readBody closes the share panel itself.
 */
#include "friends/friends_ui.h"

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

// Panels whose list is refreshed periodically while they are open; EnterCode or EditName, for
// instance, get no such refresh.
bool isListPanel(FriendsPanel state) {
    return state == FriendsPanel::Friends || state == FriendsPanel::Pilot || state == FriendsPanel::AddFriend || state == FriendsPanel::Inbox ||
           state == FriendsPanel::ShareMap;
}

}  // namespace

FriendsUi::FriendsUi(std::string key, Starter starter) : pilotKey(std::move(key)), start(std::move(starter)) {
    if (!start) start = [](std::string text) { return startFriendsRequest(std::move(text)); };
}

void FriendsUi::sendSocial(const std::string& friendsRequest, const std::string& successNotice, int64_t nowMs) {
    if (inFlight()) return;
    // The key is created no earlier than the first request that needs it; until then an empty key
    // also holds back the refreshes of a closed screen.
    if (pilotKey.empty()) pilotKey = PilotProfile::loadKey(true);
    nextRefresh = nowMs + kPanelRefreshMs;
    if (pilotKey.empty()) {
        notice = kProfileFailure;
        return;
    }
    pendingNotice = successNotice;
    inFlightIsList = friendsRequest == friendsListRequest();
    request = start(socialRequest(pilotKey, friendsRequest));
}

// False means the body could not be read as a friends reply, which update turns into status 4. A
// reply carrying an error code returns true and changes nothing but the notice.
bool FriendsUi::readBody(const std::string& body, int64_t nowMs) {
    std::optional<FriendsReply> reply = readFriendsReply(body);
    if (!reply) return false;
    if (!reply->errorCode.empty()) {
        notice = friendsErrorMessage(reply->errorCode);
        return true;
    }
    friendCode = reply->friendCode;
    pilotName = reply->pilotName;
    friends = std::move(reply->friends);
    inbox = std::move(reply->inbox);
    for (const InviterLine& inviter : reply->inviters)
        if (state == FriendsPanel::Invite && inviter.friendCode == inviteCode) inviterName = inviter.pilotName;
    lastUpdate = nowMs;
    std::stable_sort(friends.begin(), friends.end(), [](const FriendEntry& a, const FriendEntry& b) {
        return kindOrder(a.kind) < kindOrder(b.kind);
    });
    // Periodic lists carry an empty pendingNotice, so an earlier notice outlives them. The profile
    // failure is the exception, since a reply shows that a key was there to send.
    if (!pendingNotice.empty()) notice = pendingNotice;
    else if (notice == kProfileFailure) notice.clear();
    if (closeAfterSend && state == FriendsPanel::ShareMap) {
        toast = pendingNotice;
        toastUntil = nowMs + kToastMs;
        // Changed before update picks the next interval, so a share finished at 20000 is followed
        // by a closed refresh from 65000, not 28000.
        state = FriendsPanel::None;
    }
    return true;
}

void FriendsUi::update(int64_t nowMs, bool mayRefresh) {
    if (std::optional<Reply> reply = request.poll()) {
        lastStatus = reply->status;
        if (lastStatus == 1 && !readBody(reply->body, nowMs)) lastStatus = 4;
        closeAfterSend = false;
        if (lastStatus != 1) {
            notice.clear();
            // The flag was dropped when the lookup was sent, so a failed request raises it again;
            // the retry then waits for nextRefresh.
            if (state == FriendsPanel::Invite) inviteLookup = true;
        }
        nextRefresh = nowMs + (state == FriendsPanel::None ? kClosedRefreshMs : kPanelRefreshMs);
    }
    if (state == FriendsPanel::Invite && !inFlight() && inviteLookup) {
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
    // A closed screen refreshes just when mayRefresh allows it and a key exists, so background
    // traffic never creates a pilot profile.
    const bool listDue = isListPanel(state) || (state == FriendsPanel::None && mayRefresh && !pilotKey.empty());
    if (!inFlight() && nowMs >= nextRefresh && listDue) sendSocial(friendsListRequest(), "", nowMs);
}

std::string FriendsUi::statusLine() const {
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
    // A notice stays readable during a list refresh instead of flickering to "Refreshing...".
    return notice;
}

int32_t FriendsUi::badgeCount() const {
    const auto requests = std::count_if(friends.begin(), friends.end(), [](const FriendEntry& e) { return e.kind == "REQUEST"; });
    return int32_t(requests) + int32_t(inbox.size());
}

int32_t FriendsUi::shownPresence(const FriendEntry& entry, int64_t nowMs) const {
    // Presence counts as fresh for under a minute after the last good reply: an age of 59999 shows
    // it, 60000 gives 0.
    return lastStatus == 1 && nowMs - lastUpdate < kPresenceFreshMs ? entry.presence : 0;
}

void FriendsUi::openFriends(std::optional<MapSpec> share, int64_t nowMs) {
    // Read before share is moved from on the next line. If a request is already in flight,
    // sendSocial does nothing and update sends the list once nextRefresh has passed.
    state = share ? FriendsPanel::ShareMap : FriendsPanel::Friends;
    mapToShare = std::move(share);
    notice.clear();
    listStart = 0;
    sendSocial(friendsListRequest(), "", nowMs);
}

void FriendsUi::openPilot(int64_t nowMs) {
    state = FriendsPanel::Pilot;
    notice.clear();
    sendSocial(friendsListRequest(), "", nowMs);
}

void FriendsUi::openInvite(const std::string& code, FriendsPanel fromState) {
    state = FriendsPanel::Invite;
    inviteCode = code;
    inviteReturnState = fromState;
    inviterName.clear();
    // Sends nothing yet: update first needs a friendCode, so on a fresh start it fetches the list
    // and then looks the invite up.
    inviteLookup = true;
    notice.clear();
}

void FriendsUi::openSharedMap(const MapSpec& map) {
    state = FriendsPanel::SharedMap;
    shownMap = map;
    // This map did not come from the inbox, so an id left from an earlier mail must not stay
    // attached to it.
    mailId.clear();
    returnState = FriendsPanel::None;
    notice.clear();
}

std::optional<MapSpec> FriendsUi::takeMapToPlay() {
    std::optional<MapSpec> map = std::move(mapToPlay);
    // A moved-from optional still holds a value, so without the reset the next call would hand out
    // a map again.
    mapToPlay.reset();
    return map;
}

}  // namespace vandrel
