// The friends and records requests against a service on a fresh database. Every reply is read
// with the game's own readers, so what the server writes is what the game understands.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "campaign/catalogue.h"
#include "protocol/friends_messages.h"
#include "protocol/records_messages.h"
#include "protocol/reply_writer.h"
#include "protocol/request_reader.h"
#include "server/pilots.h"
#include "service_fixture.h"

namespace vandrel::test {
namespace {

// The inbox test compares this with what code() writes for the map received, so it must be spelled
// just as code() spells it.
const std::string kMap = "VD1-12345-7-0-50-1-0-1";

// Helpers that send one kind of request as a numbered pilot and read the reply. The pilot's number
// becomes its key through hexId, so the same number is the same pilot throughout a test. Tests let
// time pass by adding to `now`.
class PilotsTest : public ServiceFixture {
protected:
    // Each pilot's device on an address of its own, as pilots on the internet are; the limits
    // per address have tests of their own.
    static std::string addressOf(int pilot) {
        // The number is split over two bytes: pilot 300 is at 10.9.1.44. This holds up to 65535.
        return "10.9." + std::to_string(pilot / 256) + "." + std::to_string(pilot % 256);
    }
    std::string socialText(int pilot, const std::string& request) {
        return send("SOCIAL " + hexId(pilot) + " " + request, addressOf(pilot));
    }
    // The listing the pilot gets; a failed test when the reply is an error or unreadable.
    FriendsReply social(int pilot, const std::string& request) {
        const std::string text = socialText(pilot, request);
        const auto reply = readFriendsReply(text);
        EXPECT_TRUE(reply && reply->errorCode.empty()) << request << " -> " << text;
        // An unreadable reply gives an empty listing, so the caller can go on reading fields after
        // the failure is reported.
        return reply ? *reply : FriendsReply{};
    }
    // Gives "" when the request was accepted. An unreadable reply has a word of its own, so it
    // passes neither for success nor for an error code of the server.
    std::string refusal(int pilot, const std::string& request) {
        const auto reply = readFriendsReply(socialText(pilot, request));
        return reply ? reply->errorCode : "unreadable";
    }
    // This is a real request: it makes the pilot if the key is new, and it counts towards the
    // pilot's requests per minute.
    std::string codeOf(int pilot) { return social(pilot, "LIST").friendCode; }
    // "kind code name presence" per friend line, in reply order.
    std::vector<std::string> lines(const FriendsReply& reply) {
        std::vector<std::string> out;
        for (const FriendLine& f : reply.friends)
            out.push_back(f.kind + " " + f.friendCode + " " + f.pilotName + " " + std::to_string(f.presence));
        return out;
    }
    // The second ADD answers the first, which turns the waiting request into a friendship on both
    // sides.
    void befriend(int a, int b) {
        social(a, "ADD " + codeOf(b));
        social(b, "ADD " + codeOf(a));
    }
    // The fields are universe, difficulty, level, turns and ships, in that order.
    SavedReply score(int pilot, const std::string& fields) {
        const std::string text = send("SCORE2 " + hexId(pilot) + " " + fields, addressOf(pilot));
        const auto saved = readSavedReply(text, 1);
        EXPECT_TRUE(saved) << fields << " -> " << text;
        return saved ? *saved : SavedReply{};
    }
    // Unlike the helpers above, this gives no address, so the fixture's default one is used for
    // whichever pilot asks.
    Board board(int pilot, const std::string& fields) {
        const std::string text = send("BOARD2 " + hexId(pilot) + " " + fields);
        const auto read = readBoard(text);
        EXPECT_TRUE(read) << text;
        return read ? *read : Board{};
    }
};

TEST_F(PilotsTest, ANewKeyGetsItsOwnFriendCodeAndAName) {
    const FriendsReply first = social(1, "LIST");
    EXPECT_EQ(first.friendCode.size(), 8u);
    EXPECT_TRUE(isFriendCode(first.friendCode));
    EXPECT_TRUE(isPilotName(first.pilotName));
    EXPECT_EQ(first.pilotName.find(first.friendCode), std::string::npos);  // names are public, codes are not
    EXPECT_EQ(codeOf(1), first.friendCode);
    EXPECT_NE(codeOf(2), first.friendCode);
    EXPECT_EQ(social(1, "NAME Ann_B-2").pilotName, "Ann_B-2");
    EXPECT_EQ(social(1, "LIST").pilotName, "Ann_B-2");
    EXPECT_EQ(refusal(1, "NAME Ann;drop"), "bad_request");
    EXPECT_EQ(refusal(1, "NAME " + std::string(17, 'a')), "bad_request");
    // Neither refused name has replaced the one set before.
    EXPECT_EQ(social(1, "LIST").pilotName, "Ann_B-2");
}

TEST_F(PilotsTest, RequestsBecomeFriendsAndListsComeInTheClientsOrder) {
    for (int p = 1; p <= 4; ++p) social(p, "NAME P" + std::to_string(p));
    const std::string c2 = codeOf(2), c3 = codeOf(3), c4 = codeOf(4);
    social(1, "ADD " + c2);  // 1 waits for 2
    social(3, "ADD " + codeOf(1));  // 3 asks 1
    befriend(1, 4);
    // Requests to answer come first, then friends, then the pilot's own unanswered ones. Presence
    // is 0 for those who are not friends yet. Pilot 4 shows 1 although it has just sent requests,
    // because SOCIAL requests do not count as being online.
    EXPECT_EQ(lines(social(1, "LIST")),
              (std::vector<std::string>{"REQUEST " + c3 + " P3 0", "FRIEND " + c4 + " P4 1", "PENDING " + c2 + " P2 0"}));
    EXPECT_EQ(lines(social(2, "LIST")), (std::vector<std::string>{"REQUEST " + codeOf(1) + " P1 0"}));
    EXPECT_EQ(lines(social(1, "ADD " + c2)).back(), "PENDING " + c2 + " P2 0");  // asking again changes nothing
    // Accepting: 2 asks 1 back.
    EXPECT_EQ(lines(social(2, "ADD " + codeOf(1))), (std::vector<std::string>{"FRIEND " + codeOf(1) + " P1 1"}));

    // Presence between friends comes from HELLO within the last minute.
    EXPECT_EQ(send("HELLO " + hexId(50) + " 0.30.0 " + hexId(4)), "VERSION 0.30.0\n");
    now += 59000;
    // Place 2 is pilot 4: the request from 3 and the new friend 2 stand before it. At 59 s the
    // greeting still counts; 2 s later, at 61 s, it no longer does.
    EXPECT_EQ(lines(social(1, "LIST"))[2], "FRIEND " + c4 + " P4 2");
    now += 2000;
    EXPECT_EQ(lines(social(1, "LIST"))[2], "FRIEND " + c4 + " P4 1");

    // Declining, canceling and removing all go through REMOVE.
    social(1, "REMOVE " + c3);
    social(1, "REMOVE " + c4);
    EXPECT_EQ(lines(social(1, "LIST")), (std::vector<std::string>{"FRIEND " + c2 + " P2 1"}));
    // Removing a friend from one side ends it for both.
    EXPECT_TRUE(social(4, "LIST").friends.empty());
    EXPECT_EQ(refusal(1, "ADD " + codeOf(1)), "bad_request");
}

TEST_F(PilotsTest, RefusalsForCodesNobodyHasAndMapsToNonFriends) {
    const std::string mine = codeOf(1);
    // The code must belong to nobody, so another one is taken if pilot 1 happened to draw the
    // first.
    const std::string nobody = mine == "00000000" ? "00000001" : "00000000";
    codeOf(2);
    for (const std::string& request : {"ADD " + nobody, "INVITE " + nobody, "REMOVE " + nobody, "SEND " + nobody + " " + kMap})
        EXPECT_EQ(refusal(2, request), "unknown_code") << request;
    EXPECT_EQ(refusal(2, "SEND " + mine + " " + kMap), "friends_only");
    social(2, "ADD " + mine);
    EXPECT_EQ(refusal(2, "SEND " + mine + " " + kMap), "friends_only");  // asked, not yet accepted
    social(1, "ADD " + codeOf(2));
    // Sent after the two became friends, so the refusal is about the map code and not about
    // friendship.
    EXPECT_EQ(refusal(2, "SEND " + mine + " VD1-1-2-3"), "bad_request");
    // An invite needs no friendship as such: it looks up who holds a code and answers with that
    // code and the holder's name.
    const FriendsReply invite = social(2, "INVITE " + mine);
    EXPECT_EQ(invite.inviters, (std::vector<InviterLine>{{mine, codeOf(1) == mine ? social(1, "LIST").pilotName : ""}}));
}

TEST_F(PilotsTest, MapsArriveInTheInboxUntilDismissedAndTheInboxHoldsTwenty) {
    befriend(1, 2);
    social(2, "NAME Sender");
    for (int i = 0; i < 20; ++i) social(2, "SEND " + codeOf(1) + " " + kMap);
    EXPECT_EQ(refusal(2, "SEND " + codeOf(1) + " " + kMap), "inbox_full");
    const FriendsReply inbox = social(1, "LIST");
    ASSERT_EQ(inbox.inbox.size(), 20u);
    EXPECT_EQ(inbox.inbox[0].sender, "Sender");
    EXPECT_EQ(inbox.inbox[0].map.code(), kMap);
    const std::string firstId = inbox.inbox[0].mailId;
    // The reply is the sender's own listing, whose inbox is empty anyway. The proof is in the next
    // line: the owner's own dismissal brings 20 down to 19, so this one removed nothing.
    EXPECT_EQ(social(2, "DISMISS " + firstId).inbox.size(), 0u);  // only the owner dismisses
    EXPECT_EQ(social(1, "DISMISS " + firstId).inbox.size(), 19u);
    // Dismissing the same mail again is no error and takes nothing else away.
    EXPECT_EQ(social(1, "DISMISS " + firstId).inbox.size(), 19u);
    // The place freed by the dismissal takes a new map, where the 21st was refused before.
    EXPECT_EQ(social(2, "SEND " + codeOf(1) + " " + kMap).errorCode, "");
}

TEST_F(PilotsTest, FriendListsHoldTwoHundredAndOnePilotSixtyRequestsAMinute) {
    const std::string popular = codeOf(1);
    // Pilots 2 to 201 make exactly 200 friends. Pilot 1 sends one request per 1100 ms, about 55 a
    // minute, which stays under its limit of 60.
    for (int p = 2; p <= 201; ++p) {
        social(p, "ADD " + popular);
        social(1, "ADD " + codeOf(p));  // accepted: only friends fill a list
        now += 1100;                    // within the popular pilot's own rate
    }
    EXPECT_EQ(refusal(202, "ADD " + popular), "list_full");
    // A full list blocks both directions: others cannot ask its owner, and the owner cannot ask
    // others.
    EXPECT_EQ(refusal(1, "ADD " + codeOf(202)), "list_full");
    social(1, "REMOVE " + codeOf(2));
    EXPECT_EQ(social(202, "ADD " + popular).errorCode, "");

    // A full minute passes first, so that no earlier request counts in the rate checked next.
    now += 60000;
    for (int i = 0; i < 60; ++i) ASSERT_EQ(social(300, "LIST").errorCode, "") << i;
    EXPECT_EQ(refusal(300, "LIST"), "rate_limit");
    EXPECT_EQ(refusal(301, "LIST"), "");  // another pilot is not held up
    now += 60000;
    EXPECT_EQ(refusal(300, "LIST"), "");
}

// The error code of a reply ("" when it is none).
std::string errorOf(const std::string& reply) {
    // For "ERR rate_limit\n" the line end is at 14, so the 10 characters after "ERR " are taken.
    return reply.rfind("ERR ", 0) == 0 ? reply.substr(4, reply.find('\n') - 4) : "";
}

TEST_F(PilotsTest, AFloodOfFreshKeysFromOneAddressCannotFillAList) {
    const std::string victim = codeOf(1);
    const std::string flooder = "203.0.113.7";
    int made = 0;
    // Every key is new, so a limit per key would stop none of these; what stops them is the limit
    // on new pilots from one address.
    for (int k = 0; k < 200; ++k) {
        const std::string code = errorOf(send("SOCIAL " + hexId(1000 + k) + " ADD " + victim, flooder));
        if (code.empty()) ++made;
        else EXPECT_EQ(code, "rate_limit") << k;
    }
    EXPECT_EQ(made, kNewPilotsPerAddress.most);
    const FriendsReply list = social(1, "LIST");
    // The refused attempts have left no request behind in the victim's list.
    EXPECT_EQ(list.friends.size(), size_t(made));
    // The victim still makes and accepts friends.
    social(2, "ADD " + victim);
    // Pilot 2 asked from another address, and accepting it moves its line from the requests to the
    // friends. The list is therefore one longer than the flood made it.
    EXPECT_EQ(lines(social(1, "ADD " + codeOf(2))).size(), size_t(made) + 1);
    social(1, "ADD " + codeOf(3));
    const std::vector<std::string> after = lines(social(1, "LIST"));
    EXPECT_NE(std::find(after.begin(), after.end(), "FRIEND " + codeOf(2) + " " + social(2, "LIST").pilotName + " 1"),
              after.end());
    EXPECT_EQ(after.back().rfind("PENDING " + codeOf(3), 0), 0u);
    // Another address is not held up, and the limit is kept in the database, for every server on it.
    EXPECT_EQ(errorOf(send("SOCIAL " + hexId(5000) + " LIST", "203.0.113.8")), "");
    // A second service on the same database has none of the first one's memory. It can refuse the
    // flooder only if the count is stored.
    Service twin;
    ASSERT_EQ(openStore(twin.store, database), "");
    EXPECT_EQ(errorOf(handleRequest(twin, "SOCIAL " + hexId(5001) + " LIST", flooder, now)), "rate_limit");
    closeStore(twin.store);
    now += kNewPilotsPerAddress.windowMs;
    EXPECT_EQ(errorOf(send("SOCIAL " + hexId(5002) + " LIST", flooder)), "");
}

TEST_F(PilotsTest, AnIpv6NetworkCountsAsOneAddress) {
    // Callers pass a number not used before, so that each request comes from a new pilot, which is
    // what the limit counts.
    const auto fresh = [&](int k, const std::string& address) {
        return errorOf(send("SOCIAL " + hexId(7000 + k) + " LIST", address));
    };
    // These addresses differ in their last four groups but share 2001:db8:5:6, the first 64 bits,
    // and so use up one allowance together.
    for (int k = 0; k < kNewPilotsPerAddress.most; ++k)
        EXPECT_EQ(fresh(k, "2001:db8:5:6:" + std::to_string(k + 1) + "::" + std::to_string(k * 7 + 1)), "") << k;
    EXPECT_EQ(fresh(50, "2001:db8:5:6:ffff:1:2:3"), "rate_limit");
    // The same network written with leading zeros, so the comparison cannot be one of text.
    EXPECT_EQ(fresh(51, "2001:0db8:0005:0006::9"), "rate_limit");
    EXPECT_EQ(fresh(52, "2001:db8:5:7::1"), "");
    EXPECT_EQ(fresh(53, "::ffff:192.0.2.1"), "");
    // Starts at 1 because the mapped address above has already used one place of 192.0.2.1.
    for (int k = 1; k < kNewPilotsPerAddress.most; ++k) EXPECT_EQ(fresh(60 + k, "192.0.2.1"), "") << k;
    EXPECT_EQ(fresh(80, "192.0.2.1"), "rate_limit");  // the mapped form is the same address
}

TEST_F(PilotsTest, RequestsWaitingForAPilotKeepTheNewestFiftyApartFromItsFriends) {
    const std::string victim = codeOf(1);
    befriend(1, 2);
    // Pilots 10 to 69 send 60 requests, ten more than are kept, so 20 to 69 remain.
    for (int p = 10; p < 10 + 60; ++p) social(p, "ADD " + victim);
    const FriendsReply list = social(1, "LIST");
    // The one extra line is the friend, pilot 2, which the limit on waiting requests does not
    // count.
    ASSERT_EQ(list.friends.size(), size_t(kMaxWaitingRequests) + 1);
    EXPECT_EQ(list.friends[0].friendCode, codeOf(20));  // the ten oldest were dropped
    EXPECT_EQ(list.friends.back().kind, "FRIEND");
    EXPECT_TRUE(lines(social(10, "LIST")).empty());  // nor are they waiting for an answer any more
    // Accepting turns a request into a friend, so the total stays the same.
    EXPECT_EQ(social(1, "ADD " + codeOf(69)).friends.size(), size_t(kMaxWaitingRequests) + 1);
    EXPECT_EQ(social(69, "LIST").friends[0].kind, "FRIEND");
}

TEST_F(PilotsTest, ScoresAndInviteLookupsAreLimitedPerKeyAndPerAddress) {
    const auto scoreFrom = [&](int key, const std::string& address) {
        return errorOf(send("SCORE2 " + hexId(key) + " 1 1 3 30 100", address));
    };
    for (int i = 0; i < kScoresPerKey.most; ++i) ASSERT_EQ(scoreFrom(1, "198.51.100.5"), "") << i;
    EXPECT_EQ(scoreFrom(1, "198.51.100.6"), "rate_limit");  // the key, from anywhere
    // A second key uses up the rest of the address's allowance, since the first has none left of
    // its own. The total then reaches the address's limit while key 3 has sent nothing.
    for (int i = kScoresPerKey.most; i < kScoresPerAddress.most; ++i) ASSERT_EQ(scoreFrom(2, "198.51.100.5"), "") << i;
    EXPECT_EQ(scoreFrom(3, "198.51.100.5"), "rate_limit");  // the address, with any key
    EXPECT_EQ(scoreFrom(3, "198.51.100.7"), "");

    const std::string code = codeOf(4);
    // Two keys take turns, so the count that fills up is the address's. The LIST below still
    // works: the limit is on invites and not on all requests.
    for (int i = 0; i < kInvitesPerAddress.most; ++i)
        ASSERT_EQ(errorOf(send("SOCIAL " + hexId(4 + i % 2) + " INVITE " + code, "198.51.100.8")), "") << i;
    EXPECT_EQ(errorOf(send("SOCIAL " + hexId(5) + " INVITE " + code, "198.51.100.8")), "rate_limit");
    EXPECT_EQ(errorOf(send("SOCIAL " + hexId(5) + " LIST", "198.51.100.8")), "");
    EXPECT_EQ(errorOf(send("SOCIAL " + hexId(6) + " INVITE " + code, "198.51.100.9")), "");
    now += kInvitesPerAddress.windowMs;
    EXPECT_EQ(errorOf(send("SOCIAL " + hexId(5) + " INVITE " + code, "198.51.100.8")), "");
}

TEST_F(PilotsTest, ScoresKeepEachPilotsBestAndTellTheLevelRecord) {
    for (int p = 1; p <= 5; ++p) social(p, "NAME P" + std::to_string(p));
    // The two numbers are the pilot's best turns and ships before this score, 0 when it had none.
    // The status compares the score with the level's record; the name and count are the first of
    // the record's holders and how many there were. So TAKEN with P1 and 3 means that three pilots
    // lost the record.
    EXPECT_EQ(score(1, "1 1 3 30 100"), (SavedReply{false, 0, 0, "FIRST", "-", 0}));
    EXPECT_EQ(score(2, "1 1 3 30 100"), (SavedReply{false, 0, 0, "TIED", "P1", 1}));
    EXPECT_EQ(score(3, "1 1 3 30 100"), (SavedReply{false, 0, 0, "TIED", "P1", 2}));
    EXPECT_EQ(score(4, "1 1 3 29 5"), (SavedReply{false, 0, 0, "TAKEN", "P1", 3}));
    // With equal turns more ships win: 29 turns with 6 ships beat 29 with 5. No name is given
    // because the record beaten was the pilot's own.
    EXPECT_EQ(score(4, "1 1 3 29 6"), (SavedReply{false, 29, 5, "IMPROVED", "-", 0}));
    EXPECT_EQ(score(1, "1 1 3 31 500"), (SavedReply{false, 30, 100, "NONE", "-", 0}));  // worse: best kept
    EXPECT_EQ(score(1, "1 1 3 30 99"), (SavedReply{false, 30, 100, "NONE", "-", 0}));
    EXPECT_EQ(score(1, "1 1 3 29 6"), (SavedReply{false, 30, 100, "TIED", "P4", 1}));
    EXPECT_EQ(score(1, "1 1 3 29 6"), (SavedReply{false, 29, 6, "NONE", "-", 0}));   // already a holder
    // Each difficulty and universe keeps its own record; universe 3 goes by its code 1003.
    EXPECT_EQ(score(5, "1 2 3 40 1").status, "FIRST");
    EXPECT_EQ(score(5, "1003 1 100 40 1").status, "FIRST");
    // These go just past what is allowed: level 101 where 100 was taken above, ships of 2^40 + 1,
    // zero turns and negative ships. Universe 3 is refused under its plain number.
    for (const char* refused : {"1 1 11 5 5", "3 1 1 5 5", "5 1 1 5 5", "0 1 1 5 5", "1003 1 101 5 5",
                                       "1 1 1 5 1099511627777", "1 1 1 0 5", "1 1 1 5 -1"})
        EXPECT_EQ(send("SCORE2 " + hexId(5) + " " + refused), "ERR bad_request\n") << refused;
}

TEST_F(PilotsTest, RecordsListEveryLevelWithARecordAndTheAskersBest) {
    social(1, "NAME Ace");
    social(2, "NAME Bo");
    score(1, "4 2 3 22 150");
    score(2, "4 2 3 22 150");
    score(2, "4 2 7 40 9");
    score(1, "4 2 7 45 20");
    score(1, "4 1 9 10 10");  // another difficulty
    const std::string text = send("RECORDS " + hexId(1) + " 4 2");
    const auto groups = readRecordsReply(text, levelCount(4));
    ASSERT_TRUE(groups) << text;
    // On level 3 the two pilots share the record: the first to set it is named, the count is 2,
    // and the flag says the asker is a holder. On level 7 the asker's 45 turns stand beside Bo's
    // 40. Level 9 is missing because it was played at another difficulty.
    EXPECT_EQ(*groups, (std::vector<RecordsGroup>{{3, 22, 150, 0, 22, 150, "Ace", 2, true},
                                                  {7, 45, 20, 40, 40, 9, "Bo", 1, false}}));
    const auto stranger = readRecordsReply(send("RECORDS " + hexId(9) + " 4 2"), levelCount(4));
    ASSERT_TRUE(stranger);
    // A pilot without scores gets the same levels, with zeros for its own best.
    EXPECT_EQ((*stranger)[1], (RecordsGroup{7, 0, 0, 0, 40, 9, "Bo", 1, false}));
    // The request uses the universe's code and the reader its plain number. A universe without
    // records gives an empty list, not an error.
    EXPECT_EQ(readRecordsReply(send("RECORDS " + hexId(1) + " 1003 2"), levelCount(3)), std::vector<RecordsGroup>{});
    EXPECT_EQ(send("RECORDS " + hexId(1) + " 3 2"), "ERR bad_request\n");
}

TEST_F(PilotsTest, BoardsRankByLevelsClearedThenPointsThenShips) {
    // Pilot p clears levels 1..(p % 4 + 1) of universe 1 at Medium in 20 + p turns with p ships.
    for (int p = 1; p <= 12; ++p) {
        social(p, "NAME P" + std::to_string(p));
        for (int level = 1; level <= p % 4 + 1; ++level)
            score(p, "1 1 " + std::to_string(level) + " " + std::to_string(20 + p) + " " + std::to_string(p));
    }
    const Board top = board(5, "1 1 TOP");
    EXPECT_EQ(top.total, 12);
    EXPECT_EQ(top.offset, 0);
    ASSERT_EQ(top.rows.size(), 12u);
    // Four levels: 3, 7, 11 (fewest turns first); then three levels: 2, 6, 10; ...
    std::vector<std::string> order;
    for (const BoardRow& r : top.rows) order.push_back(r.pilotName);
    EXPECT_EQ(order, (std::vector<std::string>{"P3", "P7", "P11", "P2", "P6", "P10", "P1", "P5", "P9", "P4", "P8", "P12"}));
    // Pilot 5 cleared two levels (5 % 4 + 1). Three pilots with four levels and three with three
    // stand before it, and so does pilot 1, with as many levels but fewer turns.
    EXPECT_EQ(top.myRank, 8);
    EXPECT_EQ(top.me.pilotName, "P5");
    EXPECT_TRUE(top.rows[7].isMe);
    EXPECT_EQ(top.rows[0].cleared, 4);
    int64_t points = 0;
    // Pilot 3 took 23 turns on each of its four levels, and its 3 ships on each add up to the 12
    // below.
    for (int level = 1; level <= 4; ++level) points += levelPoints({1, level}, 23);
    EXPECT_EQ(top.rows[0].points, points);
    EXPECT_EQ(top.rows[0].ships, 12);
    // Ships break a tie of levels and points: the same turns, more ships first.
    score(20, "1 1 1 21 50");
    score(21, "1 1 1 21 60");
    const Board tie = board(20, "1 1 TOP");
    // Ranks count from 1 and rows from 0, so the asker is at myRank - 1 and this is the row just
    // above it.
    EXPECT_EQ(tie.rows[tie.myRank - 2].pilotName, social(21, "LIST").pilotName);

    const Board nobody = board(99, "1 2 NEAR");
    EXPECT_EQ(writeBoardReply(nobody), "BOARD 0 0\nME 0\n");
}

TEST_F(PilotsTest, NearBoardsShowUpTo101PlacesAroundThePilot) {
    // 160 pilots on one level; pilot p takes 10 + p turns, so p is ranked p.
    for (int p = 1; p <= 160; ++p) score(p, "2 0 1 " + std::to_string(10 + p) + " 1");
    // Rank 14 has fewer than 50 places above it. The window then starts at the top and still holds
    // 101 rows.
    const Board fourteenth = board(14, "2 0 NEAR");
    EXPECT_EQ(fourteenth.offset, 0);
    ASSERT_EQ(fourteenth.rows.size(), 101u);
    EXPECT_TRUE(fourteenth.rows[13].isMe);  // the 14th row: page 2 of six-row pages
    const Board middle = board(80, "2 0 NEAR");
    // Rank 80 with 50 places above starts at rank 30, so 29 rows are skipped and the asker is at
    // row 50.
    EXPECT_EQ(middle.offset, 29);
    ASSERT_EQ(middle.rows.size(), 101u);
    EXPECT_EQ(middle.rows.front().rank, 30);
    EXPECT_TRUE(middle.rows[50].isMe);
    const Board last = board(160, "2 0 NEAR");
    // At the end the window is moved back to stay full: 160 - 101 = 59.
    EXPECT_EQ(last.offset, 59);
    EXPECT_EQ(last.rows.back().rank, 160);
    const Board top = board(160, "2 0 TOP");
    EXPECT_EQ(top.rows.size(), 100u);
    // The asker's rank is told even when its row is beyond the 100 listed.
    EXPECT_EQ(top.myRank, 160);
}

TEST_F(PilotsTest, SqlMetacharactersNeverReachTheDatabaseAndKeysAreKeptOnlyAsDigests) {
    const std::string key = hexId(1);
    social(1, "NAME Ace");
    const std::vector<std::string> hostile = {"'", "';DROP TABLE pilots;--", "\"", "1 OR 1=1", "%", "\\"};
    for (const std::string& bad : hostile) {
        // The text is put in a different field of each request. Behind "1234567" a single
        // character makes up the eight of a friend code, so length alone cannot be what refuses
        // it.
        for (const std::string& line :
             {"SOCIAL " + key + " NAME " + bad, "SOCIAL " + key + " ADD " + bad, "SOCIAL " + key + " INVITE 1234567" + bad,
              "SOCIAL " + key + " SEND " + codeOf(1) + " " + bad, "SOCIAL " + key + " DISMISS " + bad,
              "SOCIAL " + bad + " LIST", "SCORE2 " + key + " 1 1 " + bad + " 5 5", "RECORDS " + key + " " + bad + " 1",
              "BOARD2 " + key + " 1 1 " + bad})
            EXPECT_EQ(send(line), "ERR bad_request\n") << line;
    }
    // "_" is a pilot name character: stored as it is, and matched as itself only.
    EXPECT_EQ(social(1, "NAME _").pilotName, "_");
    EXPECT_EQ(social(1, "NAME Ace").pilotName, "Ace");
    EXPECT_EQ(social(2, "ADD " + codeOf(1)).friends.size(), 1u);
    score(1, "1 1 1 5 5");
    // Pilot 2's request is still listed, so the tables have come through the hostile lines intact.
    EXPECT_EQ(social(1, "LIST").friends.size(), 1u);

    closeStore(service.store);
    const std::string bytes = everythingStored(database);
    // Both pilots have rows by now, through the name, the score and the friend request, yet
    // neither key may appear in the stored bytes.
    EXPECT_EQ(bytes.find(key), std::string::npos);
    EXPECT_EQ(bytes.find(hexId(2)), std::string::npos);
    ASSERT_EQ(openStore(service.store, database), "");
}

}  // namespace
}  // namespace vandrel::test
