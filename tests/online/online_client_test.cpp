// The online client against scripted replies: what it sends, when, and what each reply does.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "online/online_client.h"
#include "scripted_channel.h"
#include "protocol/reply_writer.h"
#include "sim/snapshot.h"

namespace vandrel {
namespace {

using test::kBoard;
using test::ScriptedChannel;

// Drives a client by hand through a scripted channel. A test queues an action on the client, runs
// a frame that sends it, answers it with a reply text, and runs another frame that reads the
// answer. Client and channel last for one test, so requests and pending launches don't carry over
// to the next.
class OnlineClientTest : public ::testing::Test {
protected:
    // Declared before the client, whose initialiser calls sender() on it; members are built in
    // declaration order.
    ScriptedChannel channel;
    OnlineClient client{channel.sender()};
    // The clock handed to the client, in milliseconds. It moves only through frame(), so the tests
    // place retries and polls exactly, without sleeping.
    int64_t now = 10'000;

    // One frame `ms` after the previous one.
    MatchUpdate frame(int64_t ms = 16) {
        now += ms;
        return client.update(now);
    }
    // Answers the request in flight and runs the frame that reads it.
    MatchUpdate reply(const std::string& text) {
        channel.answer(text);
        return frame();
    }
    // Needs at least one request sent, since back() on an empty list is undefined.
    const std::string& lastSent() const { return channel.sent.back(); }
    // A request without a space comes back whole, because find() then gives npos.
    std::string verbOfLast() const { return lastSent().substr(0, lastSent().find(' ')); }

    // Names go in only for a waiting room. The capacity is 4, or the player count when that is
    // larger: 13 players give a capacity of 13.
    RoomReplyFields room(const std::string& status, int32_t players = 2) {
        RoomReplyFields fields;
        fields.roomCode = "123456";
        fields.status = status;
        fields.players = players;
        fields.playersLeft = players;
        fields.capacity = std::max(4, players);
        fields.withNames = status == "waiting";
        for (int32_t i = 0; i < players && fields.withNames; ++i) fields.names.push_back("P" + std::to_string(i));
        return fields;
    }
    // `line3` is the turn-start board: "-" stands for none, and passing kBoard supplies one, as
    // the tests of resolved turns do.
    RoomReplyFields turnBoard(int32_t match, int32_t turn, const std::string& line3 = "-") {
        RoomReplyFields fields = room("playing");
        fields.matchNumber = match;
        fields.turnNumber = turn;
        fields.board = kBoard;
        fields.line3 = line3;
        return fields;
    }
    // `ack` is the launch sequence the server has got to, and `ok` tells whether that launch
    // succeeded. The turn number stays 0 in live play.
    RoomReplyFields liveBoard(int32_t match, int32_t ack, bool ok) {
        RoomReplyFields fields = turnBoard(match, 0, "0");
        fields.live = true;
        fields.ackSequence = ack;
        fields.ackOk = ok;
        return fields;
    }
    // Joins a private room and reads its first reply.
    MatchUpdate joinWith(const RoomReplyFields& first) {
        // Two frames pass here: the first sends the JOIN, the second reads `first`. The update
        // returned is therefore the one that `first` caused.
        client.begin("JOIN", "123456", "Ann");
        frame();
        return reply(writeRoomReply(first));
    }
};

TEST_F(OnlineClientTest, JoinQueuesTheRequestAndShowsConnecting) {
    EXPECT_FALSE(client.inRoom());
    client.begin("JOIN", "123456", "Ann");
    EXPECT_TRUE(client.inRoom());
    EXPECT_EQ(client.status, std::nullopt);  // connecting
    EXPECT_EQ(client.message, std::string("Connecting to ") + VANDREL_GAME_SERVER_HOST);
    ASSERT_EQ(client.ticket.size(), 32u);
    frame();
    ASSERT_EQ(channel.sent.size(), 1u);
    EXPECT_EQ(lastSent(), "JOIN " + client.ticket + " 123456 lobby Ann");
    EXPECT_EQ(lastSent(), joinRequest(client.ticket, "123456", "Ann"));

    // Begins again while the JOIN is still unanswered. The new ticket replaces the old one, and
    // the QUICK has to wait until the channel has its answer. The empty name leaves nothing after
    // "live" in the request.
    client.begin("QUICK", "live", "");
    const std::string quickTicket = client.ticket;
    channel.answer(writeErrorReply("expired"));  // the JOIN's reply no longer belongs
    frame();
    EXPECT_EQ(client.status, std::nullopt);  // connecting
    frame(1000);
    EXPECT_EQ(lastSent(), "QUICK " + quickTicket + " live");
}

// One code can mean different things before and after the first room reply: bad_request speaks of
// mismatched support during the join, but of an unavailable match once in the room. need_players
// and host_only leave the room waiting; the other codes here close it.
TEST_F(OnlineClientTest, ErrorCodesAndTheirMessages) {
    const struct {
        const char* code;
        bool afterJoin;
        const char* status;
        const char* message;
    } cases[] = {
        {"bad_request", false, "closed", "The client and server need matching private-room support."},
        {"bad_request", true, "closed", "Match unavailable. Try again."},
        {"need_players", true, "waiting", "Waiting for another player."},
        {"host_only", true, "waiting", "Only the host can start."},
        {"room_unavailable", false, "closed", "That room is full or no longer available."},
        {"expired", true, "closed", "This session has expired."},
        {"rate_limit", false, "closed", "Too many attempts. Try again in a minute."},
        {"upgrade_required", true, "closed", "The client and server need matching private-room support."},
        {"mystery", true, "closed", "Match unavailable. Try again."},
    };
    // The cases share one client, so each begin() also has to clear the status and message left by
    // the case before.
    for (const auto& c : cases) {
        client.begin("JOIN", "123456", "");
        frame(2000);
        if (c.afterJoin) {
            reply(writeRoomReply(room("waiting")));
            // Lets a poll go out, so that the error below answers a request made from inside the
            // room.
            frame(1000);
        }
        reply(writeErrorReply(c.code));
        // value_or turns a missing status into "closed", which would hide a client that is still
        // connecting; the has_value check after it rules that out.
        EXPECT_EQ(roomStatusWord(client.status.value_or(RoomStatus::Closed)), std::string(c.status)) << c.code;
        EXPECT_TRUE(client.status.has_value()) << c.code;
        EXPECT_EQ(client.message, c.message) << c.code;
    }
}

TEST_F(OnlineClientTest, NeedPlayersKeepsPollingAndTheNextReplyClearsTheMessage) {
    joinWith(room("waiting"));
    frame(1000);
    reply(writeErrorReply("need_players"));
    EXPECT_EQ(client.message, "Waiting for another player.");
    // Together the two frames come to 1001 ms after the error was read, just past the one-second
    // poll interval.
    frame(999);
    frame(2);
    EXPECT_EQ(verbOfLast(), "POLL");
    reply(writeRoomReply(room("waiting")));
    EXPECT_EQ(client.message, "");
}

// canStart() turns false as soon as start() is called, before the request is sent, so a second
// click can't queue another START. A reply that still shows a waiting room allows it again.
TEST_F(OnlineClientTest, HostMayStartWithTwoPlayersUntilStartIsSent) {
    joinWith(room("waiting", 1));
    EXPECT_EQ(client.seat, 1);
    EXPECT_FALSE(client.canStart());
    frame(1000);
    reply(writeRoomReply(room("waiting", 2)));
    EXPECT_TRUE(client.canStart());
    client.start();
    EXPECT_FALSE(client.canStart());
    frame();
    EXPECT_EQ(lastSent(), "START " + client.ticket);
    reply(writeRoomReply(room("waiting", 2)));
    EXPECT_TRUE(client.canStart());
}

// leave() takes the client out of the room at once, but the LEAVE waits for the poll's answer. The
// frame that reads that answer also sends the LEAVE, with the ticket saved here beforehand.
TEST_F(OnlineClientTest, LeavingWithAPollInFlight) {
    joinWith(room("waiting"));
    frame(1000);
    ASSERT_EQ(verbOfLast(), "POLL");
    const std::string oldTicket = client.ticket;
    client.leave();
    EXPECT_FALSE(client.inRoom());
    reply(writeRoomReply(room("playing")));  // the POLL's answer is dropped unread
    EXPECT_EQ(client.status, std::nullopt);
    EXPECT_EQ(lastSent(), "LEAVE " + oldTicket);
    channel.fail();  // a failed LEAVE is not retried
    frame();
    frame(5000);
    EXPECT_EQ(verbOfLast(), "LEAVE");
    EXPECT_FALSE(channel.open);
    client.begin("QUICK", "", "");
    EXPECT_NE(client.ticket, oldTicket);
}

TEST_F(OnlineClientTest, FailedStartIsRetriedFirstAfterTwoSecondsAndAFailedPollIsNot) {
    joinWith(room("waiting", 2));
    client.start();
    frame();
    const std::string start = lastSent();
    channel.fail();
    frame();
    EXPECT_EQ(client.message, "Connection interrupted. Retrying...");
    const size_t before = channel.sent.size();
    // 1990 ms after the failure was read nothing may have gone out; the next 20 ms bring it to
    // 2010 and past the two-second wait.
    frame(1990);
    EXPECT_EQ(channel.sent.size(), before);
    frame(20);
    EXPECT_EQ(lastSent(), start);
    reply(writeRoomReply(room("waiting", 2)));
    EXPECT_EQ(client.message, "");
    frame(1000);
    ASSERT_EQ(verbOfLast(), "POLL");
    channel.fail();
    frame();
    // A failed poll isn't put back in the queue, unlike the START above: a later poll asks for the
    // same thing.
    EXPECT_TRUE(client.queue.empty());
    // A malformed reply counts as a failure too.
    frame(2000);
    reply("OK nonsense");
    EXPECT_EQ(client.message, "Connection interrupted. Retrying...");
}

TEST_F(OnlineClientTest, ClosedRoomStopsPollingButLeaveStillGoesOut) {
    joinWith(room("closed"));
    EXPECT_EQ(client.message, "The room closed or expired.");
    const size_t before = channel.sent.size();
    // Five seconds would cover several one-second polls, so an unchanged count shows that polling
    // has stopped.
    frame(5000);
    EXPECT_EQ(channel.sent.size(), before);
    const std::string ticket = client.ticket;
    client.leave();
    frame();
    EXPECT_EQ(lastSent(), "LEAVE " + ticket);
}

TEST_F(OnlineClientTest, AWaitingRoomListsEveryName) {
    client.begin("JOIN", "123456", "");
    frame();
    reply(writeRoomReply(room("waiting", 13)));
    EXPECT_EQ(client.names.size(), 13u);
}

// An acknowledgement covers every launch up to its sequence. Numbering goes on from the first
// board's 4, so the three launches become 5, 6 and 7, each in a request of its own.
TEST_F(OnlineClientTest, LaunchAcknowledgementsWithAFailedOne) {
    joinWith(liveBoard(1, 4, true));
    ASSERT_TRUE(client.live);
    EXPECT_EQ(client.nextLaunchSeq, 5);
    client.sendLaunches({{0, 2, 1}, {0, 2, 1}, {0, 2, 1}});
    for (int i = 5; i <= 7; ++i) {
        frame();
        EXPECT_EQ(lastSent(), launchRequest(client.ticket, 1, i, {0, 2, 1}));
        // Still acknowledges 4, so sending a launch doesn't by itself remove it from the pending
        // ones.
        reply(writeRoomReply(liveBoard(1, 4, true)));
    }
    ASSERT_EQ(client.pendingLaunches.size(), 3u);
    frame(250);
    // Acknowledging 6 settles 5 and 6 and leaves 7 pending. The failure shows its message, while
    // the board still continues the same match.
    const MatchUpdate update = reply(writeRoomReply(liveBoard(1, 6, false)));
    EXPECT_TRUE(update.present && update.continuing);
    ASSERT_EQ(client.pendingLaunches.size(), 1u);
    EXPECT_EQ(client.pendingLaunches.front().sequence, 7);
    EXPECT_EQ(client.message, "Fleet could not launch. Check the source garrison.");
    frame(1000);
    // The same sequence again, now reported as fine, brings no news, so the message stays until 7
    // is acknowledged below.
    reply(writeRoomReply(liveBoard(1, 6, true)));
    EXPECT_EQ(client.message, "Fleet could not launch. Check the source garrison.");
    frame(1000);
    reply(writeRoomReply(liveBoard(1, 7, true)));
    EXPECT_EQ(client.message, "");
    EXPECT_TRUE(client.pendingLaunches.empty());
}

// Launch 10 belongs to match 1 and can't be acknowledged in match 2. The new match number drops
// it, and since the rematch acknowledges 0, its first launch is number 1.
TEST_F(OnlineClientTest, FirstLiveBoardDropsPendingLaunchesAndRestartsSequences) {
    joinWith(liveBoard(1, 9, true));
    client.sendLaunches({{0, 2, 1}});
    frame();
    // The rematch's first board acknowledges nothing yet.
    const MatchUpdate update = reply(writeRoomReply(liveBoard(2, 0, true)));
    EXPECT_TRUE(update.present);
    EXPECT_FALSE(update.continuing);
    EXPECT_TRUE(client.pendingLaunches.empty());
    client.sendLaunches({{0, 2, 1}});
    frame();
    EXPECT_EQ(lastSent(), launchRequest(client.ticket, 2, 1, {0, 2, 1}));
}

// Orders are still allowed with 0 to 7 launches pending and blocked at 8. A ninth is dropped
// rather than queued, and acknowledging the first makes room again at 7.
TEST_F(OnlineClientTest, EightPendingLaunchesBlockOrders) {
    joinWith(liveBoard(1, 0, true));
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(client.ordersBlocked());
        client.sendLaunches({{0, 2, 1}});
    }
    EXPECT_TRUE(client.ordersBlocked());
    client.sendLaunches({{0, 2, 1}});
    EXPECT_EQ(client.pendingLaunches.size(), 8u);
    frame();
    reply(writeRoomReply(liveBoard(1, 1, true)));
    EXPECT_FALSE(client.ordersBlocked());
}

TEST_F(OnlineClientTest, TurnBoardsAndWhenTheyReplaceThePlanning) {
    MatchUpdate first = joinWith(turnBoard(1, 1));
    EXPECT_TRUE(first.present);
    // The reply carries "-" in place of a turn-start board, so there is nothing to replay.
    EXPECT_FALSE(first.turnStart);
    client.localOrders = {{0, 2, 3}};

    // The same match, turn, player count and status: no update, the planning survives.
    frame(1000);
    EXPECT_FALSE(reply(writeRoomReply(turnBoard(1, 1))).present);
    EXPECT_EQ(client.localOrders.size(), 1u);

    // A player leaves: the board comes again and the orders are to be launched on it again.
    RoomReplyFields fewer = turnBoard(1, 1);
    fewer.players = 1;
    frame(1000);
    const MatchUpdate again = reply(writeRoomReply(fewer));
    EXPECT_TRUE(again.present && again.keepLocalOrders);
    EXPECT_EQ(client.localOrders.size(), 1u);

    // The next turn with its turn-start board.
    RoomReplyFields next = turnBoard(1, 2, kBoard);
    // Matches the player count of the reply before, so that the turn number is the only reason for
    // the new board.
    next.players = 1;
    frame(1000);
    const MatchUpdate resolved = reply(writeRoomReply(next));
    EXPECT_TRUE(resolved.present && resolved.turnStart);
    EXPECT_FALSE(resolved.keepLocalOrders);
    EXPECT_TRUE(client.localOrders.empty());

    // A missed turn: no turn-start board, the planning is dropped.
    client.localOrders = {{0, 2, 3}};
    // This reply does carry a turn-start board, but it jumps from turn 2 to turn 4. That board
    // doesn't follow on from the one shown, so turnStart stays false, unlike the step from 1 to 2
    // above.
    RoomReplyFields skipped = turnBoard(1, 4, kBoard);
    skipped.players = 1;
    frame(1000);
    const MatchUpdate missed = reply(writeRoomReply(skipped));
    EXPECT_TRUE(missed.present);
    EXPECT_FALSE(missed.turnStart);
    EXPECT_TRUE(client.localOrders.empty());
}

TEST_F(OnlineClientTest, CommitThenRejectedOrdersRefreshTheBoard) {
    joinWith(turnBoard(1, 1));
    client.localOrders = {{1, 2, 3}};
    client.sendTurn();
    EXPECT_TRUE(client.ordersBlocked());
    frame();
    EXPECT_EQ(lastSent(), turnRequest(client.ticket, 1, 1, {{1, 2, 3}}));
    reply(writeErrorReply("illegal_orders"));
    EXPECT_EQ(client.message, "Orders rejected. Refreshing the board.");
    frame(1000);
    // An unchanged turn board normally gives no update. After a rejection the client's refresh
    // flag makes it count once, replacing the board and discarding the refused orders.
    const MatchUpdate update = reply(writeRoomReply(turnBoard(1, 1)));
    EXPECT_TRUE(update.present);
    EXPECT_FALSE(update.keepLocalOrders);
    EXPECT_TRUE(client.localOrders.empty());
    EXPECT_FALSE(client.refresh);
}

// A limit of 0 in the reply is raised to 1, so the player can still plan an order.
TEST_F(OnlineClientTest, TurnLimitOfZeroAllowsOneOrder) {
    RoomReplyFields fields = turnBoard(1, 1);
    fields.orderLimit = 0;
    joinWith(fields);
    EXPECT_EQ(client.orderLimit, 1);
}

TEST_F(OnlineClientTest, RematchVoteGoesOutOnce) {
    RoomReplyFields finished = turnBoard(3, 9);
    finished.status = "finished";
    joinWith(finished);
    client.voteRematch();
    client.voteRematch();
    frame();
    EXPECT_EQ(lastSent(), "AGAIN " + client.ticket + " 3");
    // The server now reports this player's vote as counted, and that flag keeps a later
    // voteRematch() from queuing another request.
    finished.ownFlag = true;
    finished.readyCount = 1;
    reply(writeRoomReply(finished));
    client.voteRematch();
    EXPECT_TRUE(client.queue.empty());
    EXPECT_EQ(client.readyCount, 1);
}

}  // namespace
}  // namespace vandrel
