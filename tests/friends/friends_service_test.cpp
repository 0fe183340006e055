/*
 * Drives the friends service and its panels through whole exchanges with a scripted channel in
 * place of the network. Each step passes its own clock value in, so no test waits in real time. A
 * request goes out from an open or send call or from an update, and its reply is taken up by a
 * later update call, which is why replies are queued before the call that sends. The checks then
 * read the public state: lists, notice, status line and the requests recorded by the channel.
 */
#include <gtest/gtest.h>

#include <deque>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "friends/friends_screen.h"
#include "friends/friends_service.h"
#include "protocol/friends_messages.h"
#include "storage/pilot_profile.h"
#include "storage_fixture.h"
#include "test_maps.h"

namespace vandrel {
namespace {

// A friends channel whose replies are written by the test: each request takes the next reply,
// or stays in flight while none is scripted.
struct ScriptedChannel {
    // Requests in the order they went out, so back() is the newest and size() counts them.
    std::vector<std::string> sent;
    // Taken from the front, one for each request. A test may queue several ahead, and they are
    // used up in sending order.
    std::deque<FriendsChannelReply> replies;
    // Promises of requests that found no scripted reply. A test answers one later through
    // set_value. They have to be kept, since destroying a promise without a value would make its
    // future ready with a broken_promise error instead of leaving it pending.
    std::vector<std::promise<FriendsChannelReply>> unanswered;

    // The returned function holds a pointer to this channel, so the channel must stay at its
    // address and outlive the service that was given the starter.
    vandrel::FriendsService::Starter starter() {
        return [this](std::string request) {
            sent.push_back(std::move(request));
            std::promise<FriendsChannelReply> promise;
            // The future is taken before the promise is moved away or fulfilled, as the promise
            // itself does not leave this function with the result.
            PendingResult<FriendsChannelReply> pending(promise.get_future());
            if (replies.empty()) {
                unanswered.push_back(std::move(promise));
            } else {
                // The value is set before the result is returned, so a scripted reply is ready by
                // the time the caller next looks.
                promise.set_value(replies.front());
                replies.pop_front();
            }
            return pending;
        };
    }
    // Channel status 1 means that a body arrived, not that it is valid: the failure cases below
    // turn status 1 with a bad body into status 4.
    void reply(std::string body) { replies.push_back({1, std::move(body)}); }
};

// The service with the friends screen's state beside it, as the run loop holds them.
struct Friends : vandrel::FriendsService {
    using vandrel::FriendsService::FriendsService;
    FriendsUi screen;

    // The wrappers pass the same screen and service each time, so panel state and service state
    // stay paired. Three of them share their names with the free functions they call and need the
    // vandrel:: prefix to reach those and not themselves.
    void update(int64_t nowMs, bool mayRefresh) { updateFriends(screen, *this, nowMs, mayRefresh); }
    void openFriends(std::optional<MapSpec> share, int64_t nowMs) { vandrel::openFriends(screen, *this, share, nowMs); }
    void openPilot(int64_t nowMs) { vandrel::openPilot(screen, *this, nowMs); }
    // Takes no time because it sends nothing by itself; the lookup goes out with the next update.
    void openInvite(const std::string& code, FriendsPanel from) { vandrel::openInvite(screen, *this, code, from); }
};

// From here on the plain name means this fixture; the service of the same name is reached as
// vandrel::FriendsService.
class FriendsService : public test::StorageTest {
protected:
    Friends withKey() {
        // The call with true makes the key, and the one with false reads it back without making
        // one, so the service starts with a key that is really stored.
        PilotProfile::loadKey(true);
        return Friends(PilotProfile::loadKey(false), channel.starter());
    }
    // The request as the friends channel carries it.
    std::string social(const Friends& ui, const std::string& request) { return socialRequest(ui.pilotKey, request); }
    // Lives in the fixture and so outlasts the Friends objects local to a test, whose starters
    // point to it.
    ScriptedChannel channel;
};

std::vector<std::string> namesOf(const Friends& ui) {
    std::vector<std::string> names;
    for (const FriendEntry& entry : ui.friends) names.push_back(entry.pilotName);
    return names;
}

// Four lines are dropped without spoiling the rest: a FRIEND with no name, the unknown word WHO,
// and a MAP whose code does not parse, while the extra words after Ann are merely ignored.
TEST_F(FriendsService, ReplyKeepsOnlyWellFormedKnownLines) {
    Friends ui = withKey();
    const std::string validMap = test::generatedMap(4).code();
    channel.reply("PILOT 12345678 Ann extra words\nFRIEND 11111111\nWHO 22222222 Zed online\n"
                  "FRIEND 33333333 Bob online\nMAP m1 Cy not-a-map\nMAP m2 Di " + validMap + "\n");
    // Opening sends LIST at 1000. The scripted reply is ready at once, so the update at the same
    // time already takes it up.
    ui.openFriends(std::nullopt, 1000);
    ui.update(1000, false);
    EXPECT_EQ(ui.friendCode, "12345678");
    EXPECT_EQ(ui.pilotName, "Ann");
    // Presence 2 stands for "online" in the reply; 0 is what the presence test below expects once
    // the state is unknown.
    EXPECT_EQ(ui.friends, (std::vector<FriendEntry>{{"FRIEND", "33333333", "Bob", 2}}));
    ASSERT_EQ(ui.inbox.size(), 1u);
    EXPECT_EQ(ui.inbox[0].mailId, "m2");
    EXPECT_EQ(ui.inbox[0].sender, "Di");
    EXPECT_EQ(ui.inbox[0].map, test::generatedMap(4));
    EXPECT_EQ(ui.lastStatus, 1);
}

TEST_F(FriendsService, RequestsFirstThenFriendsThenPendingInServerOrder) {
    Friends ui = withKey();
    channel.reply("PILOT 12345678 Ann\nPENDING 10000001 A offline\nFRIEND 10000002 B online\n"
                  "REQUEST 10000003 C\nFRIEND 10000004 D offline\nREQUEST 10000005 E\n");
    ui.openFriends(std::nullopt, 0);
    ui.update(0, false);
    // The server's order is A, B, C, D, E. Requests C and E come first, then friends B and D, then
    // pending A, each group keeping its own server order.
    EXPECT_EQ(namesOf(ui), (std::vector<std::string>{"C", "E", "B", "D", "A"}));
    // The badge counts the two requests C and E. Friends and pending entries add nothing, and the
    // inbox is empty here.
    EXPECT_EQ(ui.badgeCount(), 2);
}

TEST_F(FriendsService, SuccessNoticeOutlivesTheRefreshedList) {
    Friends ui = withKey();
    channel.reply("PILOT 12345678 Ann\n");
    ui.openFriends(std::nullopt, 0);
    ui.update(0, false);
    // The answer to an action is itself a full list, so Bo appears without a further LIST request.
    channel.reply("PILOT 12345678 Ann\nPENDING 87654321 Bo\n");
    ui.sendSocial(friendsAddRequest("87654321"), "Request sent.", 10);
    EXPECT_EQ(channel.sent.back(), social(ui, "ADD 87654321"));
    ui.update(20, false);
    EXPECT_EQ(ui.notice, "Request sent.");
    EXPECT_EQ(ui.statusLine(), "Request sent.");
    EXPECT_EQ(namesOf(ui), std::vector<std::string>{"Bo"});
}

TEST_F(FriendsService, ErrorReplyShowsItsTextAndKeepsTheLists) {
    Friends ui = withKey();
    channel.reply("PILOT 12345678 Ann\nFRIEND 10000002 B online\n");
    // Queued ahead: the LIST uses up the first reply, and this one waits for the send request.
    channel.reply("ERR friends_only\n");
    ui.openFriends(std::nullopt, 0);
    ui.update(0, false);
    ui.sendSocial(friendsSendRequest("10000002", "VD1-x"), "Map sent to B.", 5);
    ui.update(6, false);
    EXPECT_EQ(ui.notice, "Both pilots must accept before sending a map.");
    EXPECT_EQ(namesOf(ui), std::vector<std::string>{"B"});
    // A refusal by the server is not a channel failure, so the status stays at 1 and only the
    // notice tells of it.
    EXPECT_EQ(ui.lastStatus, 1);
}

TEST_F(FriendsService, FailuresShowTheirStatusKeepTheListsAndRetry) {
    struct Case {
        int32_t channelStatus;
        std::string body;
        int32_t status;
        std::string line;
    };
    // Statuses 2 and 3 come from the channel and pass through unchanged. Status 1 becomes 4 when
    // the body has no usable PILOT line: an unknown word, a PILOT without a name, or nothing at
    // all.
    const std::vector<Case> cases = {
        {2, "", 2, "Offline, friends unavailable."},
        {3, "", 3, "Can't reach the Friends server. Retrying shortly."},
        {1, "OK fine", 4, "Unexpected reply from the Friends server. Retrying shortly."},
        {1, "PILOT 12345678", 4, "Unexpected reply from the Friends server. Retrying shortly."},
        {1, "", 4, "Unexpected reply from the Friends server. Retrying shortly."},
    };
    for (const Case& c : cases) {
        // A channel for each case keeps the counts of sent requests below starting at zero.
        ScriptedChannel local;
        PilotProfile::loadKey(true);
        Friends ui(PilotProfile::loadKey(false), local.starter());
        local.reply("PILOT 12345678 Ann\nFRIEND 10000002 B online\n");
        local.replies.push_back({c.channelStatus, c.body});
        ui.openFriends(std::nullopt, 0);
        ui.update(0, false);
        ui.sendSocial(friendsRemoveRequest("10000002"), "Friend removed.", 100);
        ui.update(100, false);
        EXPECT_EQ(ui.lastStatus, c.status);
        EXPECT_EQ(ui.statusLine(), c.line);
        EXPECT_EQ(namesOf(ui), std::vector<std::string>{"B"});
        // With the panel open the list is asked for again 8 s later.
        ui.update(8099, false);
        // Two requests so far, the LIST and the removal. The failure was taken up at 100, so 8099
        // is 7999 ms later and still too early, while 8100 is exactly 8000.
        EXPECT_EQ(local.sent.size(), 2u);
        ui.update(8100, false);
        EXPECT_EQ(local.sent.size(), 3u);
        EXPECT_EQ(local.sent.back(), social(ui, "LIST"));
    }
}

TEST_F(FriendsService, ClosedPanelRefreshesOnlyWithAKeyAndWhenAllowed) {
    {
        Friends ui(PilotProfile::loadKey(false), channel.starter());  // no key on the device
        // The times lie further apart than the 45 s period, so a refresh would be due if the
        // missing key did not hold it back.
        for (int64_t now : {0, 50000, 100000}) ui.update(now, true);
        EXPECT_TRUE(channel.sent.empty());
        EXPECT_FALSE(std::filesystem::exists(data() / "pilot.key"));
    }
    Friends ui = withKey();
    // The first refresh is due at once but held back by mayRefresh alone: the same call with true
    // sends it.
    ui.update(0, false);
    EXPECT_TRUE(channel.sent.empty());
    channel.reply("PILOT 12345678 Ann\n");
    ui.update(0, true);
    ASSERT_EQ(channel.sent.size(), 1u);
    ui.update(1, true);  // the reply: the next one is due 45 s later while closed
    channel.reply("PILOT 12345678 Ann\n");
    // The period runs from taking up the reply at 1, not from sending at 0: 45000 is 44999 ms
    // later, and 45001 completes the 45 s.
    ui.update(45000, true);
    EXPECT_EQ(channel.sent.size(), 1u);
    ui.update(45001, true);
    EXPECT_EQ(channel.sent.size(), 2u);
}

TEST_F(FriendsService, OpeningAPanelMakesTheKeyAndBlockedKeyShowsTheWarning) {
    Friends ui({}, channel.starter());
    ui.openPilot(0);
    EXPECT_FALSE(ui.pilotKey.empty());
    ASSERT_EQ(channel.sent.size(), 1u);
    EXPECT_EQ(channel.sent[0], social(ui, "LIST"));

    // A data folder that cannot take the key blocks every request.
    test::ScopedEnvironment noFolder;
    // The path leads through missing-file, which the next line makes a plain file, so no folder
    // can be created below it and the key cannot be stored.
    noFolder.set("LOCALAPPDATA", (base_ / "missing-file" / "x").string());
    writeFile(base_ / "missing-file", "a file, not a folder");
    ScriptedChannel blocked;
    Friends ui2({}, blocked.starter());
    ui2.openFriends(std::nullopt, 0);
    EXPECT_TRUE(blocked.sent.empty());
    EXPECT_EQ(ui2.statusLine(), "Could not save this device's pilot profile.");
    EXPECT_TRUE(ui2.statusIsWarning());
}

TEST_F(FriendsService, PresenceOlderThanAMinuteIsUnknown) {
    Friends ui = withKey();
    channel.reply("PILOT 12345678 Ann\nFRIEND 10000002 B online\n");
    ui.openFriends(std::nullopt, 1000);
    ui.update(1000, false);
    ASSERT_EQ(ui.friends.size(), 1u);
    // The list came at 1000, so 60999 is 59999 ms later and still shows online. At 61000 the full
    // 60000 ms have passed and the same entry reads 0; the age is worked out when asked.
    EXPECT_EQ(ui.shownPresence(ui.friends[0], 60999), 2);
    EXPECT_EQ(ui.shownPresence(ui.friends[0], 61000), 0);
}

TEST_F(FriendsService, SecondActionInFlightDoesNothingAndStatusSaysWhy) {
    Friends ui = withKey();
    ui.openFriends(std::nullopt, 0);  // LIST, left unanswered
    EXPECT_EQ(ui.statusLine(), "Connecting...");
    // Dropped, not queued: the count stays at 1 and the test has to send it again once the LIST is
    // answered.
    ui.sendSocial(friendsAddRequest("87654321"), "Request sent.", 1);
    EXPECT_EQ(channel.sent.size(), 1u);
    channel.unanswered.back().set_value({1, "PILOT 12345678 Ann\n"});
    ui.update(2, false);
    ui.sendSocial(friendsAddRequest("87654321"), "Request sent.", 3);
    EXPECT_EQ(ui.statusLine(), "Updating...");
    // The newest promise now belongs to the add request, as the LIST's promise stays in the vector
    // after its use.
    channel.unanswered.back().set_value({1, "PILOT 12345678 Ann\n"});
    ui.update(4, false);
    ui.update(8004, false);  // a background LIST with a notice shown keeps the notice
    EXPECT_EQ(ui.statusLine(), "Request sent.");
    // The notice was covering the line of the background LIST sent at 8004, which is 8 s after the
    // reply taken up at 4. Without it the request in flight shows through.
    ui.notice.clear();
    EXPECT_EQ(ui.statusLine(), "Refreshing...");
}

TEST_F(FriendsService, InviteLookupListsFirstThenAsksForTheInviter) {
    Friends ui = withKey();
    ui.openInvite("87654321", FriendsPanel::None);
    // Still in time after openInvite, because the LIST leaves only with the update that follows.
    channel.reply("PILOT 12345678 Ann\n");
    ui.update(0, false);
    ASSERT_EQ(channel.sent.size(), 1u);
    EXPECT_EQ(channel.sent[0], social(ui, "LIST"));
    // Two inviters are named, and the one whose code matches the invite, 87654321, is taken.
    channel.reply("PILOT 12345678 Ann\nINVITER 87654321 Bo\nINVITER 11111111 Other\n");
    ui.update(1, false);  // the LIST reply; the invite goes out at once
    ASSERT_EQ(channel.sent.size(), 2u);
    EXPECT_EQ(channel.sent[1], social(ui, "INVITE 87654321"));
    ui.update(2, false);
    EXPECT_EQ(ui.inviterName, "Bo");
    EXPECT_FALSE(ui.inviteLookup);
}

TEST_F(FriendsService, SentMapClosesTheShareToPanelWithAToast) {
    Friends ui = withKey();
    channel.reply("PILOT 12345678 Ann\nFRIEND 10000002 B online\n");
    ui.openFriends(test::generatedMap(3), 0);
    ui.update(0, false);
    EXPECT_EQ(ui.screen.state, FriendsPanel::ShareMap);
    channel.reply("PILOT 12345678 Ann\nFRIEND 10000002 B online\n");
    ui.sendSocial(friendsSendRequest("10000002", test::generatedMap(3).code()), "Map sent to B.", 10);
    // Set after sendSocial so that it refers to the request just sent; before that call nothing
    // was in flight.
    ui.closeAfterSend = ui.inFlight();
    ui.update(20, false);
    EXPECT_EQ(ui.screen.state, FriendsPanel::None);
    // The reply was taken up at 20 and the toast lasts 3000 ms, so 3019 still shows it and 3020
    // does not. The text itself stays in place afterwards.
    EXPECT_TRUE(ui.toastShown(3019));
    EXPECT_FALSE(ui.toastShown(3020));
    EXPECT_EQ(ui.toast, "Map sent to B.");
}

}  // namespace
}  // namespace vandrel
