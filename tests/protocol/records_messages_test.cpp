// The records exchange from the game's side: the three requests, and the SAVED2, RECORDS and
// BOARD replies with every check that fails a whole reply.
#include <gtest/gtest.h>

#include "protocol/records_messages.h"
#include "protocol/reply_writer.h"

namespace vandrel {
namespace {

// Checks the records requests word by word and the replies in both directions: a reply made by the
// writer must come back equal from the reader, and hand-written texts with a single fault must be
// refused whole. No partly read result is accepted, unlike the friends listing, where bad lines
// are skipped. The key is a fixed sample that each request has to repeat as its second word.
const std::string kKey = "0123456789abcdef0123456789abcdef";

TEST(RecordsRequests, CarryTheScoreKeyAndTheBoardSide) {
    // The numbers differ from one another, so two arguments in the wrong order would change the
    // text.
    EXPECT_EQ(score2Request(kKey, 1003, 2, 47, 31, 208), "SCORE2 " + kKey + " 1003 2 47 31 208");
    EXPECT_EQ(recordsRequest(kKey, 4, 0), "RECORDS " + kKey + " 4 0");
    // The flag becomes the last word of the request: true asks for NEAR, false for TOP.
    EXPECT_EQ(board2Request(kKey, 1, 3, true), "BOARD2 " + kKey + " 1 3 NEAR");
    EXPECT_EQ(board2Request(kKey, 1, 3, false), "BOARD2 " + kKey + " 1 3 TOP");
}

TEST(SavedReply, ReadsSaved2AndTheBareSavedOnlyForUniverseCode3) {
    // The reply is read as words, so the line break before TAKEN counts as a blank.
    const auto taken = readSavedReply("SAVED2 25 140\nTAKEN Bo 3\n", 1);
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, (SavedReply{false, 25, 140, "TAKEN", "Bo", 3}));
    // Writing the result and reading it again must give the same value, which ties writer and
    // reader to one layout.
    EXPECT_EQ(readSavedReply(writeSavedReply(*taken), 1), taken);
    // The old short reply has no numbers, so only the plain flag tells it from a SAVED2 reply full
    // of zeros.
    EXPECT_TRUE(readSavedReply("SAVED\n", 3)->plain);
    SavedReply plain;
    plain.plain = true;
    EXPECT_EQ(writeSavedReply(plain), "SAVED\n");
    // The bare reply must match to the last character: without its line feed, with a carriage
    // return, or for code 1003 it is refused. The SAVED2 rows each have a missing, negative, too
    // large or unreadable number, or a wrong first word.
    for (const auto& [text, code] : std::vector<std::pair<std::string, int>>{
             {"SAVED\n", 1003}, {"SAVED", 3}, {"SAVED\r\n", 3}, {"SAVED2 0 0 FIRST -", 1},
             {"SAVED2 -1 0 FIRST - 0", 1}, {"SAVED2 0 -5 FIRST - 0", 1}, {"SAVED2 0 0 FIRST - -1", 1},
             {"SAVED2 0 0 FIRST - 2147483648", 1}, {"SAVED2 x 0 FIRST - 0", 1}, {"SAVE2 0 0 FIRST - 0", 1}, {"", 1}})
        EXPECT_FALSE(readSavedReply(text, code)) << text;
}

TEST(RecordsReply, ReadsGroupsAndRefusesTheWholeReplyForOneBrokenGroup) {
    // The second group has zeros for the first three numbers after the level, which are allowed.
    // The record's own turns, the fifth number of a group, must be at least 1.
    const std::vector<RecordsGroup> groups = {{3, 25, 140, 22, 22, 150, "Ace", 2, false},
                                              {7, 0, 0, 0, 40, 9, "Bo", 1, false},
                                              {9, 18, 60, 0, 18, 60, "Me", 1, true}};
    // The second argument is the number of levels in the universe, so levels 1 to 10 are valid
    // here.
    EXPECT_EQ(readRecordsReply(writeRecordsReply(groups), 10), groups);
    // No groups is a valid answer and gives an empty list, not a failed read.
    EXPECT_EQ(readRecordsReply("RECORDS", 10), std::vector<RecordsGroup>{});
    const std::string good = "LEVEL 3 25 140 22 22 150 Ace 2 0";
    // This group is valid by itself, so the texts that contain it fail only for what is repeated
    // or added, or for the wrong first word.
    for (const std::string& text : std::vector<std::string>{
             "RECORDS\nLEVEL 0 25 140 22 22 150 Ace 2 0",                 // no level 0
             "RECORDS\nLEVEL 11 25 140 22 22 150 Ace 2 0",                // beyond the universe
             "RECORDS\n" + good + "\n" + good,                            // the same level twice
             "RECORDS\nLEVEL 3 -1 140 22 22 150 Ace 2 0",
             "RECORDS\nLEVEL 3 25 140 -1 22 150 Ace 2 0",
             "RECORDS\nLEVEL 3 25 140 22 0 150 Ace 2 0",                  // a record of no turns
             "RECORDS\nLEVEL 3 25 140 22 22 150 Ace 0 0",                 // no holders
             "RECORDS\nLEVEL 3 25 140 22 22 150 Ace 2 2",
             "RECORDS\nLEVEL 3 25 140 22 22 150 " + std::string(17, 'a') + " 2 0",
             "RECORDS\nLEVEL 3 25 140 22 22 150 Ace 2",
             "RECORDS\n" + good + " LEVEL",
             "RECORDS\n" + good + " EXTRA",
             "RECORD\n" + good,
         })
        EXPECT_FALSE(readRecordsReply(text, 10)) << text;
}

// Makes a board page whose ranks follow on from the offset: with 40 places before it, row 0 has
// rank 41 and row 13 rank 54. meAt is the index of the player's row and must be below rows; -1
// leaves the player unranked.
Board boardOf(int rows, int meAt) {
    Board b;
    b.total = 200;
    b.offset = 40;
    for (int i = 0; i < rows; ++i)
        b.rows.push_back({41 + i, "P" + std::to_string(i), 3, 25000 - i, 100, i == meAt});
    // The own entry is a copy of the marked row, so rank and own flag agree in both places, as the
    // reader demands.
    if (meAt >= 0) {
        b.myRank = 41 + meAt;
        b.me = b.rows[size_t(meAt)];
    }
    return b;
}

TEST(BoardReply, ReadsAWrittenBoard) {
    // 101 rows, ranks 41 to 141, is the largest page the reader takes.
    const Board near = boardOf(101, 13);
    EXPECT_EQ(readBoard(writeBoardReply(near)), near);
    // With rank 0 the ME line ends after the number, since there is no own row to send.
    const auto empty = readBoard("BOARD 0 0\nME 0\n");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->myRank, 0);
    EXPECT_TRUE(empty->rows.empty());
}

TEST(BoardReply, RefusesBrokenBoards) {
    // Row 102 has rank 150, which is within the total of 200 and among the 160 places after the
    // offset, so it is the row count that gets this board refused.
    std::string tooMany = writeBoardReply(boardOf(101, -1)) + "ROW 150 X 1 0 0 0\n";
    // After the rank and name of a row come the levels cleared, the score, the turns and the own
    // flag. Ranks must lie within 1 and the total, which is why 0 and 6 fail on a board of 5.
    for (const std::string& text : {
             std::string("BOARD 5 6\nME 0\n"),                 // offset beyond total
             std::string("BOARD 5 -1\nME 0\n"),
             std::string("BOARD 5 0\n"),
             std::string("BOARD 5 0\nME 1\n"),                 // a rank without its row
             std::string("BOARD 5 0\nME 1 Me 1 100 5 0\n"),    // the own row not marked as own
             std::string("BOARD 5 0\nME 1 Me 0 100 5 1\n"),    // ranked with nothing cleared
             std::string("BOARD 5 0\nME 0\nROW 0 Bo 1 100 5 0\n"),
             std::string("BOARD 5 0\nME 0\nROW 6 Bo 1 100 5 0\n"),
             std::string("BOARD 5 0\nME 0\nROW 1 ") + std::string(17, 'b') + " 1 100 5 0\n",
             std::string("BOARD 5 0\nME 0\nROW 1 Bo 1 -100 5 0\n"),
             std::string("BOARD 5 0\nME 0\nROW 1 Bo 1 100 5 2\n"),
             std::string("BOARD 5 4\nME 0\nROW 1 Bo 1 100 5 0\nROW 2 Cy 1 100 5 0\n"),  // more rows than places left
             std::string("BOARD 5 0\nME 0\nRANK 1 Bo 1 100 5 0\n"),
             tooMany,
         })
        EXPECT_FALSE(readBoard(text)) << text;
}

// Ties the listing writer to the reader that the game uses, so a change to the layout on one side
// alone fails here.
TEST(PilotListing, ReadsBackWithTheGamesFriendsReader) {
    PilotListing listing{"12345678", "Ace",
                         {{"REQUEST", "22222222", "Cy", 0}, {"FRIEND", "11111111", "Bo", 2}, {"FRIEND", "44444444", "Ed", 1}},
                         {{"7", "Bo", "VD1-12345-7-0-50-1-0-1"}},
                         {{"55555555", "Fa"}}};
    const auto reply = readFriendsReply(writePilotListing(listing));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->friendCode, "12345678");
    EXPECT_EQ(reply->pilotName, "Ace");
    // The online states 0, 1 and 2 are sent as words and must return as the same numbers, with the
    // lines in their given order.
    EXPECT_EQ(reply->friends, listing.friends);
    ASSERT_EQ(reply->inbox.size(), 1u);
    EXPECT_EQ(reply->inbox[0].mailId, "7");
    // The listing holds the map as text while the reader parses it, so the comparison goes through
    // the code written back from the parsed map.
    EXPECT_EQ(reply->inbox[0].map.code(), "VD1-12345-7-0-50-1-0-1");
    EXPECT_EQ(reply->inviters, listing.inviters);
}

}  // namespace
}  // namespace vandrel
