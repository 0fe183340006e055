// The friends reply: an error, or the PILOT listing with its friend, map and inviter lines.
#include <gtest/gtest.h>

#include "protocol/friends_messages.h"

namespace vandrel {
namespace {

// Feeds whole reply texts to the friends reader and checks what survives: an error code, or the
// pilot header with friends, mailed maps and inviters. The header and the ERR word decide whether
// there is a result at all, while a bad line further down costs only itself. The map code here is
// a valid one, which the reader parses and must give back unchanged.
const char* kMap = "VD1-12345-7-0-50-1-0-1";

TEST(FriendsReply, ListingKeepsKnownLinesInServerOrderAndSkipsTheRest) {
    const std::string text = std::string("PILOT 12345678 Ace extra words\r\n") +
                             "FRIEND 11111111 Bo online\n"
                             "REQUEST 22222222 Cy\n"
                             "PENDING 33333333 Di away\n"
                             "FRIEND 44444444 Ed offline trailing\n"
                             "MAP m1 Bo " + kMap + "\n"
                             "MAP m2 Bo VD1-broken\n"
                             "MAP m3 Bo\n"
                             "INVITER 55555555 Fa\n"
                             "FRIEND 66666666\n"
                             "WHO 77777777 Gu online\n"
                             "\n";
    // The header takes three words and drops the rest of its line, so "extra words" and the
    // carriage return never reach the pilot name.
    const auto reply = readFriendsReply(text);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->errorCode, "");
    EXPECT_EQ(reply->friendCode, "12345678");
    EXPECT_EQ(reply->pilotName, "Ace");
    // The last number is 2 for online and 1 for offline on FRIEND lines. REQUEST and PENDING lines
    // get 0, even where a word such as "away" follows the name.
    const std::vector<FriendLine> friends = {{"FRIEND", "11111111", "Bo", 2},
                                             {"REQUEST", "22222222", "Cy", 0},
                                             {"PENDING", "33333333", "Di", 0},
                                             {"FRIEND", "44444444", "Ed", 1}};
    EXPECT_EQ(reply->friends, friends);
    // Of the three MAP lines only m1 is kept: the code of m2 does not parse and m3 has none.
    ASSERT_EQ(reply->inbox.size(), 1u);
    EXPECT_EQ(reply->inbox[0].mailId, "m1");
    EXPECT_EQ(reply->inbox[0].sender, "Bo");
    EXPECT_EQ(reply->inbox[0].map.code(), kMap);
    EXPECT_EQ(reply->inviters, (std::vector<InviterLine>{{"55555555", "Fa"}}));
}

TEST(FriendsReply, HeaderWordsMayCrossLineBreaks) {
    // The header is read word by word, so line feeds may part its words; only after the name does
    // the rest of the line get skipped.
    const auto reply = readFriendsReply("PILOT\n12345678\nAce rest\nFRIEND 11111111 Bo online");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->pilotName, "Ace");
    EXPECT_EQ(reply->friends.size(), 1u);
}

TEST(FriendsReply, ErrorsAndUnexpectedLayouts) {
    // An ERR reply is a successful read with a code, and the friend line after it is ignored.
    const auto err = readFriendsReply("ERR unknown_code and more\nFRIEND 11111111 Bo online");
    ASSERT_TRUE(err);
    EXPECT_EQ(err->errorCode, "unknown_code");
    EXPECT_TRUE(err->friends.empty());

    // These give no result at all, since a header lacks its name, ERR lacks its code, or the first
    // word is not exactly PILOT or ERR.
    for (const char* text : {"PILOT 12345678", "PILOT 12345678\n", "ERR", "", "  \n ", "FRIEND 1 2 3",
                             "pilot 12345678 Ace", "OK 12345678 Ace"})
        EXPECT_FALSE(readFriendsReply(text)) << text;
}

}  // namespace
}  // namespace vandrel
