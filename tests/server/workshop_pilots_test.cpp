// The real server program with the pilots' requests and pages: what survives a kill, what is
// refused at the door, and that the pilot key never leaves the request in the clear.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <set>
#include <iterator>

#include "../platform/test_folder.h"
#include "test_database.h"
#include "protocol/friends_messages.h"
#include "protocol/records_messages.h"
#include "reply_view.h"
#include "workshop_process.h"

namespace vandrel::test {
namespace {

// Reads the file in binary through stream buffer iterators, so zero bytes and line ends arrive
// unchanged and a search sees exactly what is on disk. A file that can't be opened gives "".
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every pilots' request and refusal over loopback, each reply read with the game's own reader.
TEST(WorkshopPilotsTest, EveryPilotsRequestAndRefusalOverLoopback) {
    const auto folder = freshTestFolder("vandrel-workshop-pilots");
    WorkshopProcess server(folder / "data", workshopDatabaseArgs(folder));
    ASSERT_TRUE(server.start()) << server.output();
    const std::string a = hexId(1), b = hexId(2), c = hexId(3);
    // LIST answers even a key the server has not met before, and its reply carries the caller's
    // own friend code. The codes are therefore asked from the running server and not written into
    // the test.
    const auto codeOf = [&](const std::string& key) { return readFriendsReply(server.post("SOCIAL " + key + " LIST"))->friendCode; };
    const std::string ca = codeOf(a), cb = codeOf(b), cc = codeOf(c);
    // Falls back to 00000001 when one of the three pilots happens to hold 00000000, as the
    // unknown_code cases would otherwise name a real pilot.
    const std::string nobody = std::set<std::string>{ca, cb, cc}.count("00000000") ? "00000001" : "00000000";
    const std::string map = "VD1-12345-7-0-50-1-0-1";
    // The two counts are compared only for a listing. A case that expects an error can leave them
    // at 0.
    struct Case {
        std::string key, request, error;  // error "" for a listing
        size_t friends = 0, inbox = 0;
    };
    // The order matters, since each case starts from what the earlier ones left on the one server.
    // The same SEND from a to b is refused as friends_only while b has not answered, and passes
    // once b has added a in return. DISMISS 1 then empties the inbox that this SEND filled.
    const Case cases[] = {
        {a, "NAME Ace", ""},
        {a, "NAME Ace!", "bad_request"},
        {a, "ADD " + nobody, "unknown_code"},
        {a, "INVITE " + nobody, "unknown_code"},
        {a, "ADD " + cb, "", 1},                       // PENDING
        {a, "SEND " + cb + " " + map, "friends_only", 0},
        {b, "ADD " + ca, "", 1},                       // accepted: FRIEND
        {a, "SEND " + cb + " " + map, "", 1},
        {a, "SEND " + cb + " VD1-1", "bad_request"},
        {b, "LIST", "", 1, 1},
        {b, "DISMISS 1", "", 1, 0},
        {c, "INVITE " + ca, "", 0},
        {c, "ADD " + ca, "", 1},                       // PENDING for c, REQUEST for a
        {a, "REMOVE " + cc, "", 1},                    // declined
        {a, "REMOVE " + cb, "", 0},
        {a, "LIST", "", 0},
    };
    for (const Case& k : cases) {
        const std::string text = server.post("SOCIAL " + k.key + " " + k.request);
        const auto reply = readFriendsReply(text);
        ASSERT_TRUE(reply) << k.request << " -> " << text;
        EXPECT_EQ(reply->errorCode, k.error) << k.request;
        // A refusal is fully checked by its error code, so the counts are skipped.
        if (!k.error.empty()) continue;
        EXPECT_EQ(reply->friends.size(), k.friends) << k.request;
        EXPECT_EQ(reply->inbox.size(), k.inbox) << k.request;
    }
    // INVITE does not make friends: it puts the owner of the code among c's inviters. The name is
    // still Ace because the refused "Ace!" did not replace it.
    EXPECT_EQ(readFriendsReply(server.post("SOCIAL " + c + " INVITE " + ca))->inviters,
              (std::vector<InviterLine>{{ca, "Ace"}}));

    // The fourth number is the turns, and fewer are better. a's 30 comes first, b's equal 30 and
    // 10 tie, and c's 29 takes the record with a reply that names Ace. The second argument of the
    // reader repeats the first number of the request.
    EXPECT_EQ(readSavedReply(server.post("SCORE2 " + a + " 2 1 4 30 10"), 2)->status, "FIRST");
    EXPECT_EQ(readSavedReply(server.post("SCORE2 " + b + " 2 1 4 30 10"), 2)->status, "TIED");
    EXPECT_EQ(*readSavedReply(server.post("SCORE2 " + c + " 2 1 4 29 10"), 2), (SavedReply{false, 0, 0, "TAKEN", "Ace", 2}));
    // Each line has one number out of range: 11 in the third place, 0 in the fourth, -1 in the
    // fifth, 7 in the first. Had "2 1 4 5 -1" been saved, its 5 turns would beat the 29 that the
    // records below still show.
    for (const char* refused : {"2 1 11 5 5", "2 1 4 0 5", "2 1 4 5 -1", "7 1 4 5 5"})
        EXPECT_EQ(server.post("SCORE2 " + a + " " + refused), "ERR bad_request\n") << refused;
    const auto rows = readRecordsReply(server.post("RECORDS " + a + " 2 1"), 10);
    ASSERT_TRUE(rows);
    // a's own best of 30 stands beside the record of 29 held by c. c never sent NAME, so the name
    // it goes by is asked from the server.
    EXPECT_EQ(*rows, (std::vector<RecordsGroup>{{4, 30, 10, 29, 29, 10, readFriendsReply(server.post("SOCIAL " + c + " LIST"))->pilotName, 1, false}}));
    // b has the same 30 and 10 as a but saved them later and is ranked below: c is first, a
    // second, b third. That puts b in the last of the three rows, at index 2.
    const auto board = readBoard(server.post("BOARD2 " + b + " 2 1 NEAR"));
    ASSERT_TRUE(board);
    EXPECT_EQ(board->total, 3);
    EXPECT_EQ(board->myRank, 3);
    EXPECT_TRUE(board->rows[2].isMe);
    EXPECT_EQ(server.post("BOARD2 " + b + " 2 1 SIDE"), "ERR bad_request\n");
}

// Twelve server processes run one after another on the same data. Each first checks what the one
// before it had acknowledged, then makes its own changes and is killed. SIGKILL can't be caught,
// so no shutdown code gets a chance to write anything late.
TEST(WorkshopPilotsTest, AcknowledgedChangesSurviveAKillRightAfterTheAnswer) {
    const auto folder = freshTestFolder("vandrel-workshop-kill");
    const std::string a = hexId(1), b = hexId(2);
    std::string codeB;
    const auto databaseArgs = workshopDatabaseArgs(folder);
    for (int round = 1; round <= 12; ++round) {
        WorkshopProcess server(folder / "data", databaseArgs);
        ASSERT_TRUE(server.start()) << server.output();
        if (round > 1) {
            // Everything acknowledged before the last kill is there.
            const auto listing = readFriendsReply(server.post("SOCIAL " + a + " LIST"));
            ASSERT_TRUE(listing);
            EXPECT_EQ(listing->pilotName, "Round" + std::to_string(round - 1));
            ASSERT_EQ(listing->friends.size(), 1u);
            // The check looks at the round before: an even round finds the open request left by an
            // odd one, an odd round finds the friendship left by an even one.
            EXPECT_EQ(listing->friends[0].kind, round % 2 == 0 ? "PENDING" : "FRIEND") << round;
            // A result of 1000 turns can't beat the saved one, so this asks for the best without
            // changing it. Round 2 expects the 99 that round 1 saved, round 3 expects 98.
            const auto saved = readSavedReply(server.post("SCORE2 " + a + " 4 1 1 1000 0"), 4);
            ASSERT_TRUE(saved);
            EXPECT_EQ(saved->bestTurns, 100 - (round - 1)) << round;
        } else {
            // Asked once and used through all later rounds, so b's code has to outlive the kills
            // too.
            codeB = readFriendsReply(server.post("SOCIAL " + b + " LIST"))->friendCode;
        }
        // Odd rounds leave a request of a to b, even rounds friends (b accepts).
        const std::string change = round % 2 == 1 ? "SOCIAL " + a + " ADD " + codeB : "SOCIAL " + b + " ADD " +
                                   readFriendsReply(server.post("SOCIAL " + a + " LIST"))->friendCode;
        // From round 3 on, an odd round begins with a and b as friends. They are parted first, so
        // that the ADD below leaves a one-sided request again.
        if (round % 2 == 1 && round > 1) {
            ASSERT_TRUE(readFriendsReply(server.post("SOCIAL " + a + " REMOVE " + codeB)));
        }
        ASSERT_TRUE(readFriendsReply(server.post(change)));
        ASSERT_TRUE(readFriendsReply(server.post("SOCIAL " + a + " NAME Round" + std::to_string(round))));
        // One turn fewer each round, from 99 down to 88, so every save improves the best and the
        // next round can tell whether it was kept.
        const auto saved = readSavedReply(server.post("SCORE2 " + a + " 4 1 1 " + std::to_string(100 - round) + " 5"), 4);
        ASSERT_TRUE(saved);
        server.stop(SIGKILL);
    }
}

// The key is sent through refused and accepted requests of several kinds, then searched for in the
// program's output and in what it stored.
TEST(WorkshopPilotsTest, OversizedBodiesAndControlCharactersAreRefusedAndTheKeyNeverShows) {
    const auto folder = freshTestFolder("vandrel-workshop-door");
    const auto databaseArgs = workshopDatabaseArgs(folder);
    WorkshopProcess server(folder / "data", databaseArgs);
    ASSERT_TRUE(server.start()) << server.output();
    const std::string key = hexId(77);
    EXPECT_EQ(server.post("SOCIAL " + key + " NAME " + std::string(5000, 'a')), "ERR bad_request\n");
    // post() gives "" for any status but 200 and for a broken connection. A body this large gets
    // no protocol line at all, while the 5000 letters above are still answered with one.
    EXPECT_EQ(server.post("SOCIAL " + key + " NAME A" + std::string(70000, 'a')), "");  // refused before reading
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
    // and the b would become part of it. The zero byte is added as a char, since a C string would
    // end there.
    for (const std::string& line : {"SOCIAL " + key + "\tLIST", "SOCIAL " + key + " LIST\r", "SOCIAL " + key + " LIST\n",
                                    "SOCIAL " + key + " NAME A\x01" "b", "SCORE2 " + key + " 1 1 1 5\x7f 5",
                                    std::string("SOCIAL ") + key + " NAME A" + '\0' + "b"})
        EXPECT_EQ(server.post(line), "ERR bad_request\n");
    // These requests must succeed, so that the searches below run over data really written for
    // this key.
    ASSERT_TRUE(readFriendsReply(server.post("SOCIAL " + key + " NAME Keeper")));
    ASSERT_TRUE(readSavedReply(server.post("SCORE2 " + key + " 1 1 1 9 9"), 1));
    ASSERT_TRUE(readBoard(server.post("BOARD2 " + key + " 1 1 NEAR")));
    EXPECT_EQ(server.post("HELLO " + hexId(78) + " 0.30.0 " + key), "VERSION 0.30.0\n");
    server.stop(SIGKILL);  // the write-ahead log is left as it stands
    // stop() has read the pipe to its end, so this covers everything the program wrote to standard
    // output.
    EXPECT_EQ(server.output().find(key), std::string::npos);
    // On Postgres the stored data is fetched through the last database argument, and the data
    // folder is not searched.
    if (testingOnPostgres()) {
        EXPECT_EQ(everythingStored(databaseArgs.back()).find(key), std::string::npos);
        return;
    }
    // Searching raw bytes also finds a copy that no query would return, such as one in the
    // write-ahead log.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "data"))
        EXPECT_EQ(fileBytes(entry.path()).find(key), std::string::npos) << entry.path();
}

TEST(WorkshopPilotsTest, PagesForMapsInvitesAndTheAboutPage) {
    const auto folder = freshTestFolder("vandrel-workshop-pages");
    WorkshopProcess server(folder / "data", workshopDatabaseArgs(folder));
    ASSERT_TRUE(server.start()) << server.output();
    const auto pilot = readFriendsReply(server.post("SOCIAL " + hexId(5) + " NAME Ace_7"));
    ASSERT_TRUE(pilot);

    const auto map = server.get("/Vandrel/?map=VD1-4242-12-2-50-2-1-1");
    EXPECT_EQ(map.status, 200);
    EXPECT_NE(map.contentType.find("text/html"), std::string::npos);
    EXPECT_NE(map.body.find("href=\"vandrel://map/VD1-4242-12-2-50-2-1-1\">Open in Vandrel</a>"), std::string::npos);
    EXPECT_NE(map.body.find("12 planets &middot; 2 Crown planets &middot; 2 AI rivals &middot; Real time"),
              std::string::npos);
    EXPECT_NE(map.body.find("<svg"), std::string::npos);

    const auto invite = server.get("/Vandrel/?friend=" + pilot->friendCode);
    EXPECT_EQ(invite.status, 200);
    EXPECT_NE(invite.body.find("Ace_7 invites you"), std::string::npos);
    EXPECT_NE(invite.body.find("href=\"vandrel://friend/" + pilot->friendCode + "\""), std::string::npos);
    // A well-formed code that belongs to no pilot is a 404. A malformed one, such as 1234 below,
    // is a 400.
    const std::string nobody = pilot->friendCode == "00000000" ? "00000001" : "00000000";
    EXPECT_EQ(server.get("/Vandrel/?friend=" + nobody).status, 404);

    const auto about = server.get("/Vandrel/");
    EXPECT_EQ(about.status, 200);
    EXPECT_NE(about.body.find("To get the game"), std::string::npos);
    EXPECT_EQ(server.get("/Vandrel").status, 200);

    // Two of these decode to markup, <script> and <b>12345678, and %zz is no valid percent escape.
    // The page must not echo the decoded text, hence the searches for "<script" and "<b>1".
    for (const char* bad : {"/Vandrel/?map=VD1-1-2", "/Vandrel/?map=%3Cscript%3Ealert(1)%3C/script%3E",
                                   "/Vandrel/?map=%zz", "/Vandrel/?friend=1234", "/Vandrel/?friend=%3Cb%3E12345678"}) {
        const auto page = server.get(bad);
        EXPECT_EQ(page.status, 400) << bad;
        EXPECT_NE(page.body.find("This link is not valid"), std::string::npos) << bad;
        EXPECT_EQ(page.body.find("<script"), std::string::npos) << bad;
        EXPECT_EQ(page.body.find("<b>1"), std::string::npos) << bad;
    }
}

}  // namespace
}  // namespace vandrel::test
