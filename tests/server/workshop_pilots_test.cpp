// The real server program with the pilots' requests and pages: what survives a kill, what is
// refused at the door, and that the pilot key never leaves the request in the clear.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <iterator>

#include "../platform/test_folder.h"
#include "protocol/friends_messages.h"
#include "protocol/records_messages.h"
#include "reply_view.h"
#include "workshop_process.h"

namespace vandrel::test {
namespace {

std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(WorkshopPilotsTest, AcknowledgedChangesSurviveAKillRightAfterTheAnswer) {
    const auto folder = freshTestFolder("vandrel-workshop-kill");
    const std::string a = hexId(1), b = hexId(2);
    std::string codeB;
    for (int round = 1; round <= 12; ++round) {
        WorkshopProcess server(folder / "data");
        ASSERT_TRUE(server.start()) << server.output();
        if (round > 1) {
            // Everything acknowledged before the last kill is there.
            const auto listing = readFriendsReply(server.post("SOCIAL " + a + " LIST"));
            ASSERT_TRUE(listing);
            EXPECT_EQ(listing->pilotName, "Round" + std::to_string(round - 1));
            ASSERT_EQ(listing->friends.size(), 1u);
            EXPECT_EQ(listing->friends[0].kind, round % 2 == 0 ? "PENDING" : "FRIEND") << round;
            const auto saved = readSavedReply(server.post("SCORE2 " + a + " 4 1 1 1000 0"), 4);
            ASSERT_TRUE(saved);
            EXPECT_EQ(saved->bestTurns, 100 - (round - 1)) << round;
        } else {
            codeB = readFriendsReply(server.post("SOCIAL " + b + " LIST"))->friendCode;
        }
        // Odd rounds leave a request of a to b, even rounds friends (b accepts).
        const std::string change = round % 2 == 1 ? "SOCIAL " + a + " ADD " + codeB : "SOCIAL " + b + " ADD " +
                                   readFriendsReply(server.post("SOCIAL " + a + " LIST"))->friendCode;
        if (round % 2 == 1 && round > 1) ASSERT_TRUE(readFriendsReply(server.post("SOCIAL " + a + " REMOVE " + codeB)));
        ASSERT_TRUE(readFriendsReply(server.post(change)));
        ASSERT_TRUE(readFriendsReply(server.post("SOCIAL " + a + " NAME Round" + std::to_string(round))));
        const auto saved = readSavedReply(server.post("SCORE2 " + a + " 4 1 1 " + std::to_string(100 - round) + " 5"), 4);
        ASSERT_TRUE(saved);
        server.stop(SIGKILL);
    }
}

TEST(WorkshopPilotsTest, OversizedBodiesAndControlCharactersAreRefusedAndTheKeyNeverShows) {
    const auto folder = freshTestFolder("vandrel-workshop-door");
    WorkshopProcess server(folder / "data");
    ASSERT_TRUE(server.start()) << server.output();
    const std::string key = hexId(77);
    EXPECT_EQ(server.post("SOCIAL " + key + " NAME " + std::string(5000, 'a')), "ERR bad_request\n");
    EXPECT_EQ(server.post("SOCIAL " + key + " NAME A" + std::string(70000, 'a')), "");  // refused before reading
    for (const std::string& line : {"SOCIAL " + key + "\tLIST", "SOCIAL " + key + " LIST\r", "SOCIAL " + key + " LIST\n",
                                    "SOCIAL " + key + " NAME A\x01" "b", "SCORE2 " + key + " 1 1 1 5\x7f 5",
                                    std::string("SOCIAL ") + key + " NAME A" + '\0' + "b"})
        EXPECT_EQ(server.post(line), "ERR bad_request\n");
    ASSERT_TRUE(readFriendsReply(server.post("SOCIAL " + key + " NAME Keeper")));
    ASSERT_TRUE(readSavedReply(server.post("SCORE2 " + key + " 1 1 1 9 9"), 1));
    ASSERT_TRUE(readBoard(server.post("BOARD2 " + key + " 1 1 NEAR")));
    EXPECT_EQ(server.post("HELLO " + hexId(78) + " 0.30.0 " + key), "VERSION 0.30.0\n");
    server.stop(SIGKILL);  // the write-ahead log is left as it stands
    EXPECT_EQ(server.output().find(key), std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator(folder / "data"))
        EXPECT_EQ(fileBytes(entry.path()).find(key), std::string::npos) << entry.path();
}

TEST(WorkshopPilotsTest, PagesForMapsInvitesAndTheAboutPage) {
    const auto folder = freshTestFolder("vandrel-workshop-pages");
    WorkshopProcess server(folder / "data");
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
    const std::string nobody = pilot->friendCode == "00000000" ? "00000001" : "00000000";
    EXPECT_EQ(server.get("/Vandrel/?friend=" + nobody).status, 404);

    const auto about = server.get("/Vandrel/");
    EXPECT_EQ(about.status, 200);
    EXPECT_NE(about.body.find("To get the game"), std::string::npos);
    EXPECT_EQ(server.get("/Vandrel").status, 200);

    for (const std::string& bad : {"/Vandrel/?map=VD1-1-2", "/Vandrel/?map=%3Cscript%3Ealert(1)%3C/script%3E",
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
