// The four channels: what each poll yields, how failures are mapped, and that polling never
// waits for a request in flight.
#include <gtest/gtest.h>

#include "net/pending_request.h"
#include "net/presence_client.h"
#include "test_server.h"

namespace vandrel {
namespace {

template <class T>
T collect(PendingResult<T>& pending) {
    std::optional<T> result;
    EXPECT_TRUE(test::pollUntil([&] { return (result = pending.poll()).has_value(); }));
    EXPECT_FALSE(pending.valid());  // yielded once, then empty
    return result.value_or(T{});
}

ServerTarget closedTarget() {
    return ServerTarget{HttpEndpoint{"127.0.0.1", test::closedPort(), false, false, "/vandrel/v1"}, {}};
}

TEST(Channels, RepliesAndFailuresAsEachChannelYieldsThem) {
    test::TestServer server;
    auto presence = startPresenceRequest("HELLO a", server.target());
    auto online = startOnlineRequest("POLL t", server.target());
    auto friends = startFriendsRequest("SOCIAL k LIST", server.target());
    auto records = startRecordsRequest("RECORDS k", server.target());
    EXPECT_EQ(collect(presence), (RequestOutcome{false, "ECHO HELLO a"}));
    EXPECT_EQ(collect(online), (RequestOutcome{false, "ECHO POLL t"}));
    EXPECT_EQ(collect(friends), (FriendsChannelReply{1, "ECHO SOCIAL k LIST"}));
    EXPECT_EQ(collect(records), "ECHO RECORDS k");

    auto failedPresence = startPresenceRequest("HELLO a", closedTarget());
    auto failedOnline = startOnlineRequest("error", server.target());
    auto failedRecords = startRecordsRequest("error", server.target());
    EXPECT_EQ(collect(failedPresence), (RequestOutcome{true, "Match request failed"}));
    EXPECT_EQ(collect(failedOnline), (RequestOutcome{true, "Server unavailable"}));
    EXPECT_EQ(collect(failedRecords), "");
}

// Each channel keeps its connection from one request to the next.
TEST(Channels, EachChannelKeepsItsConnectionBetweenRequests) {
    test::TestServer server;
    auto first = startOnlineRequest("POLL 1", server.target());
    EXPECT_EQ(collect(first), (RequestOutcome{false, "ECHO POLL 1"}));
    auto second = startOnlineRequest("POLL 2", server.target());
    EXPECT_EQ(collect(second), (RequestOutcome{false, "ECHO POLL 2"}));
    auto greeting = startPresenceRequest("HELLO a", server.target());
    EXPECT_EQ(collect(greeting), (RequestOutcome{false, "ECHO HELLO a"}));
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].remotePort, seen[1].remotePort);
    EXPECT_NE(seen[2].remotePort, seen[1].remotePort);  // presence has a connection of its own
}

// With a network up, a friends request that fails is "server unreachable"; the offline case is
// the offline probe's (offline_test.cpp).
TEST(Channels, FailedFriendsRequestIsStatusThreeWithANetwork) {
    if (isNetworkOffline()) GTEST_SKIP() << "no network interface besides loopback is up on this machine";
    auto failedFriends = startFriendsRequest("SOCIAL k LIST", closedTarget());
    EXPECT_EQ(collect(failedFriends), (FriendsChannelReply{3, ""}));
}

// A server trickling its reply holds no channel past the request's overall deadline; the
// channel's next request goes through.
TEST(Channels, EachChannelGivesUpATricklingReplyAndTheNextRequestGoesThrough) {
    const HttpTimeouts quick{100, 100, 400};  // 1 s in all; a byte every 50 ms
    test::TricklingServer trickling = test::endlessHeaders();
    const ServerTarget stalled = trickling.target(quick);
    auto presence = startPresenceRequest("HELLO a", stalled);
    auto online = startOnlineRequest("POLL t", stalled);
    auto friends = startFriendsRequest("SOCIAL k LIST", stalled);
    auto records = startRecordsRequest("RECORDS k", stalled);
    // Well before the server would stop on its own (8 s).
    const auto bound = std::chrono::seconds(4);
    std::optional<RequestOutcome> presenceOutcome, onlineOutcome;
    std::optional<FriendsChannelReply> friendsReply;
    std::optional<std::string> recordsReply;
    EXPECT_TRUE(test::pollUntil([&] { return (presenceOutcome = presence.poll()).has_value(); }, bound));
    EXPECT_TRUE(test::pollUntil([&] { return (onlineOutcome = online.poll()).has_value(); }, bound));
    EXPECT_TRUE(test::pollUntil([&] { return (friendsReply = friends.poll()).has_value(); }, bound));
    EXPECT_TRUE(test::pollUntil([&] { return (recordsReply = records.poll()).has_value(); }, bound));
    EXPECT_EQ(presenceOutcome, (RequestOutcome{true, "Match request failed"}));
    EXPECT_EQ(onlineOutcome, (RequestOutcome{true, "Match request failed"}));
    ASSERT_TRUE(friendsReply);
    EXPECT_EQ(friendsReply->status, isNetworkOffline() ? 2 : 3);
    EXPECT_EQ(recordsReply, "");
    EXPECT_EQ(trickling.connections(), 4);

    test::TestServer server;
    auto nextPresence = startPresenceRequest("HELLO a", server.target(quick));
    auto nextOnline = startOnlineRequest("POLL t", server.target(quick));
    auto nextFriends = startFriendsRequest("SOCIAL k LIST", server.target(quick));
    auto nextRecords = startRecordsRequest("RECORDS k", server.target(quick));
    EXPECT_EQ(collect(nextPresence), (RequestOutcome{false, "ECHO HELLO a"}));
    EXPECT_EQ(collect(nextOnline), (RequestOutcome{false, "ECHO POLL t"}));
    EXPECT_EQ(collect(nextFriends), (FriendsChannelReply{1, "ECHO SOCIAL k LIST"}));
    EXPECT_EQ(collect(nextRecords), "ECHO RECORDS k");
}

TEST(Channels, FramesKeepComingWhileTheServerSleeps) {
    test::TestServer server;
    server.holdAll();
    PresenceClient presence("0.30.0", server.target());
    auto online = startOnlineRequest("POLL t", server.target());
    auto friends = startFriendsRequest("SOCIAL k LIST", server.target());
    auto records = startRecordsRequest("RECORDS k", server.target());
    int64_t now = 0;
    // Every frame polls every channel; none of them may wait for the sleeping server.
    for (int frame = 0; frame < 120; ++frame, now += 16) {
        presence.update(now, "");
        EXPECT_FALSE(online.poll());
        EXPECT_FALSE(friends.poll());
        EXPECT_FALSE(records.poll());
    }
    EXPECT_TRUE(presence.requestInFlight());
    EXPECT_TRUE(test::pollUntil([&] { return server.seen().size() == 4; }));
    server.release();
    EXPECT_EQ(collect(online).text, "released");
    EXPECT_EQ(collect(friends).body, "released");
    EXPECT_TRUE(test::pollUntil([&] {
        presence.update(now += 100, "");
        return !presence.requestInFlight();
    }));
}

// An owner that drops its request (the game closing, for one) is not held up by it.
TEST(Channels, DroppingARequestInFlightDoesNotWaitForIt) {
    test::TestServer server;
    server.holdAll();
    // The requests outlast the server's hold, so one that was waited for ends answered.
    const ServerTarget patient = server.target(HttpTimeouts{4000, 4000, 30000});
    {
        auto presence = startPresenceRequest("HELLO a", patient);
        auto online = startOnlineRequest("POLL t", patient);
        auto friends = startFriendsRequest("SOCIAL k LIST", patient);
        auto records = startRecordsRequest("RECORDS k", patient);
        ASSERT_TRUE(test::pollUntil([&] { return server.seen().size() == 4; }));
    }
    // Had any of them waited, the server would have answered it at the end of its hold.
    EXPECT_EQ(server.heldAnswered(), 0);
    server.release();
    EXPECT_TRUE(test::pollUntil([&] { return server.heldAnswered() == 4; }));
}

}  // namespace
}  // namespace vandrel
