// The online OK/ERR reply: line 1 with its mode fields, the roster, and the boards of lines 2
// and 3, each failure with its fixed message.
#include <gtest/gtest.h>

#include "protocol/online_messages.h"

namespace vandrel {
namespace {

// A three-planet board at tick 5 whose seats are 0, 1 and 2.
const std::string kBoard =
    "5 0 3 Sol~Prime 0 0 1 6 2 B 100 0 2 5 1 Far~Away~Rock 0 -70 0 3 4 2 1 0 1 4 0 15 2 1 2 2 3 20";

std::string playing(const std::string& modeWords, const std::string& line3, const std::string& rest = "") {
    return "OK 123456 2 7 3 playing 0 1" + modeWords + "\n" + kBoard + "\n" + line3 + "\n" + rest;
}

TEST(OnlineReply, ErrorReplyKeepsOnlyTheCode) {
    const auto read = readOnlineReply("ERR expired later\nOK junk", false);
    // An ERR reply is itself read successfully: the code goes into the value, and read.error stays
    // for replies that can't be understood. The words after the code and the lines after the first
    // are ignored.
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.value->errorCode, "expired");
}

TEST(OnlineReply, FirstLineFailures) {
    // The cases cover an empty first line, a missing code, wrong or lower-case keywords, missing
    // and non-numeric fields, 2147483648 as one more than a 32-bit integer holds, seats outside 1
    // to 59, and unknown or capitalised status words.
    const char* invalid[] = {
        "", "\nOK 123456 1 1 1 waiting 0 0", "ERR", "NOPE 1", "ok 123456 1 1 1 waiting 0 0",
        "OK 123456 1 1 1 waiting 0", "OK 123456 x 1 1 waiting 0 0", "OK 123456 1 1 1 waiting no 0",
        "OK 123456 1 1 1 waiting 0 2147483648", "OK 123456 0 1 1 waiting 0 0", "OK 123456 60 1 1 waiting 0 0",
        "OK 123456 -1 1 1 waiting 0 0", "OK 123456 1 1 1 lobby 0 0", "OK 123456 1 1 1 Waiting 0 0",
    };
    for (const char* text : invalid) {
        const auto read = readOnlineReply(text, false);
        EXPECT_FALSE(read) << text;
        EXPECT_EQ(read.error, "Invalid match response") << text;
    }
    EXPECT_TRUE(readOnlineReply("OK 123456 1 1 1 waiting 0 0", false));
    // 59 is the highest seat accepted; 60 is among the failures above.
    EXPECT_TRUE(readOnlineReply("OK 123456 59 1 1 waiting 0 0", false));
    for (RoomStatus status : {RoomStatus::Waiting, RoomStatus::Playing, RoomStatus::Finished, RoomStatus::Closed}) {
        const auto read = readOnlineReply(std::string("OK 123456 1 1 1 ") + roomStatusWord(status) + " 0 0" +
                                              (status == RoomStatus::Playing || status == RoomStatus::Finished
                                                   ? std::string(" turn 20\n") + kBoard + "\n-\n"
                                                   : std::string()),
                                          false);
        ASSERT_TRUE(read) << roomStatusWord(status) << ": " << read.error;
        EXPECT_EQ(read.value->status, status);
    }
}

TEST(OnlineReply, ModeWordsAndTheTurnLimitClamp) {
    // The limit is clamped to 1 to 60, so 99 becomes 60 and -4 becomes 1. A missing or unreadable
    // number gives the default of 32, and an unknown mode word is read as turn mode with that
    // default rather than rejected.
    const struct {
        const char* modeWords;
        bool live;
        int32_t limit;
    } cases[] = {
        {"", false, 32}, {" turn", false, 32}, {" turn 99", false, 60}, {" turn 0", false, 1},
        {" turn -4", false, 1}, {" turn 12", false, 12}, {" turn many", false, 32}, {" blitz 5", false, 32},
    };
    for (const auto& c : cases) {
        const auto read = readOnlineReply(playing(c.modeWords, "-"), false);
        ASSERT_TRUE(read) << c.modeWords << ": " << read.error;
        EXPECT_EQ(read.value->live, c.live);
        EXPECT_EQ(read.value->orderLimit, c.limit) << c.modeWords;
    }
}

TEST(OnlineReply, LiveAcknowledgementIsDueOnlyWithABoard) {
    const auto acked = readOnlineReply(playing(" live 6 0", "0"), false);
    ASSERT_TRUE(acked) << acked.error;
    EXPECT_TRUE(acked.value->live);
    EXPECT_EQ(acked.value->ackSequence, 6);
    EXPECT_FALSE(acked.value->ackSucceeded);

    for (const char* words : {" live", " live 6", " live 6 x"})
        EXPECT_EQ(readOnlineReply(playing(words, "0"), false).error, "Missing launch acknowledgement") << words;
    // A waiting room has no board, so here the live word may stand without its acknowledgement.
    EXPECT_TRUE(readOnlineReply("OK 123456 1 0 0 waiting 0 0 live", false));
}

TEST(OnlineReply, BoardsAreReadWithTheOwnSeatAsSeatOne) {
    const auto read = readOnlineReply(playing("", kBoard), false);
    ASSERT_TRUE(read) << read.error;
    ASSERT_TRUE(read.value->board && read.value->turnStart);
    // Seat 2 is this client: its planet "B" becomes seat 1, and the former seat 1 becomes 2.
    EXPECT_EQ(read.value->board->planets[1].owner, 1);
    EXPECT_EQ(read.value->board->planets[0].owner, 2);
    EXPECT_TRUE(read.value->board->remote);
    // Compared in written form, which covers the whole board and shows that the seats are swapped
    // in the turn start as well.
    EXPECT_EQ(writeSnapshot(*read.value->turnStart), writeSnapshot(*read.value->board));

    const auto noStart = readOnlineReply(playing("", "-"), false);
    ASSERT_TRUE(noStart);
    EXPECT_FALSE(noStart.value->turnStart);

    const Impact early{Fleet{1, 0, 1, 3, 1, 2}, 2, false};
    const Impact late{Fleet{2, 1, 2, 4, 2, 5}, 0, true};
    // The last argument is a tick up to which impacts are already known. The landing at tick 2 is
    // before 3 and is dropped, while the one at tick 5 is kept.
    const auto live = readOnlineReply(playing(" live 1 1", writeImpacts({early, late})), false, 3);
    ASSERT_TRUE(live) << live.error;
    ASSERT_EQ(live.value->impacts.size(), 1u);
    EXPECT_EQ(live.value->impacts[0].fleet.arrivalTick, 5);

    // Waiting and closed rooms carry no board; whatever lines 2 and 3 hold is not read.
    const auto waiting = readOnlineReply("OK 123456 1 0 0 waiting 0 0\nnot a board\nnor this", false);
    ASSERT_TRUE(waiting) << waiting.error;
    EXPECT_FALSE(waiting.value->board);
}

TEST(OnlineReply, BrokenBoardLinesGiveTheSnapshotReadersMessages) {
    EXPECT_EQ(readOnlineReply(playing("", ""), false).error, "Invalid map");
    EXPECT_EQ(readOnlineReply(playing("", "7 0"), false).error, "Invalid map");
    // In live mode the same line is read as impacts, so the message differs from that of turn
    // mode.
    EXPECT_EQ(readOnlineReply(playing(" live 1 1", "x"), false).error, "Invalid impact count");
    // A finished room needs a full board too; this one breaks off after its planet count.
    EXPECT_EQ(readOnlineReply("OK 123456 2 7 3 finished 0 1\n5 0 2\n-", false).error, "Invalid map");
    EXPECT_FALSE(readOnlineReply("OK 123456 2 7 3 playing 0 1", false));
}

TEST(OnlineReply, RosterDefaultsForAQuickMatchAndMissingForAPrivateRoom) {
    const auto waiting = readOnlineReply("OK 123456 1 0 0 waiting 1 0", false);
    ASSERT_TRUE(waiting) << waiting.error;
    // Without a ROOM line a quick match gets a roster of two seats. The first and third numbers
    // are 1 while waiting and 2 once the game is playing, as the next roster shows.
    EXPECT_EQ(waiting.value->roster, (RoomRoster{1, 2, 1, 1, true, {}, 0, false}));
    const auto started = readOnlineReply(playing("", "-"), false);
    ASSERT_TRUE(started) << started.error;
    EXPECT_EQ(started.value->roster, (RoomRoster{2, 2, 2, 1, true, {}, 0, false}));

    // A private room has no such default: the roster is required both while playing and while
    // waiting.
    EXPECT_EQ(readOnlineReply(playing("", "-"), true).error, "Missing room roster");
    EXPECT_EQ(readOnlineReply("OK 123456 1 0 0 waiting 1 0", true).error, "Missing room roster");
}

TEST(OnlineReply, RosterNamesAndAiSeats) {
    // Names are due only in a waiting private room. They are separated by spaces or line breaks,
    // may have up to 16 characters, and a dot stands for an empty one. BOTS takes 0 to 5, and
    // seats plus bots may not exceed 59: 54 + 5 passes and 55 + 5 fails. Among the roster numbers,
    // the two counts may not exceed the seats, and the last must be 0 or 1.
    const struct {
        std::string rest;
        bool privateRoom;
        std::string error;  // empty: accepted
    } cases[] = {
        {"ROOM 3 4 3 0 1 Ace . Cy", true, ""},
        {"ROOM 3 4 3 0 1\nAce\n.\nCy BOTS 0", true, ""},
        {"ROOM 3 4 3 0 1 Ace Bo", true, "Missing player name"},
        {"ROOM 3 4 3 0 1 Ace Bo Abcdefghijklmnopq", true, "Missing player name"},
        {"ROOM 3 4 3 0 1 Ace Bo Abcdefghijklmnop", true, ""},
        {"ROOM 3 4 3 0 1", false, ""},
        {"ROOM 3 4 3 0 1 Ace", false, "Invalid AI seats"},
        {"ROOM 2 54 2 0 1 BOTS 5", false, ""},
        {"ROOM 2 55 2 0 1 BOTS 5", false, "Invalid AI seats"},
        {"ROOM 2 4 2 0 1 BOTS 6", false, "Invalid AI seats"},
        {"ROOM 2 4 2 0 1 BOTS -1", false, "Invalid AI seats"},
        {"ROOM 2 4 2 0 1 BOTS", false, "Invalid AI seats"},
        {"ROOM 2 4 2 0 1 BOTS two", false, "Invalid AI seats"},
        {"ROOM 2 4 2 0 1 BOTS 2 whatever", false, ""},
        {"BOTS 2", false, "Invalid room roster"},
        {"ROOM 2 4 2 0", false, "Invalid room roster"},
        {"ROOM 2 4 2 0 x", false, "Invalid room roster"},
        {"ROOM 2 1 1 0 1", false, "Invalid room roster"},
        {"ROOM 2 60 1 0 1", false, "Invalid room roster"},
        {"ROOM 0 4 0 0 1", false, "Invalid room roster"},
        {"ROOM 5 4 4 0 1", false, "Invalid room roster"},
        {"ROOM 2 4 5 0 1", false, "Invalid room roster"},
        {"ROOM 2 4 -1 0 1", false, "Invalid room roster"},
        {"ROOM 2 4 2 3 1", false, "Invalid room roster"},
        {"ROOM 2 4 2 -1 1", false, "Invalid room roster"},
        {"ROOM 2 4 2 0 2", false, "Invalid room roster"},
    };
    for (const auto& c : cases) {
        const auto read = readOnlineReply("OK 123456 1 0 0 waiting 0 0\n\n\n" + c.rest, c.privateRoom);
        // A successful read has an empty error, so one comparison serves the accepted and the
        // rejected cases.
        EXPECT_EQ(read.error, c.error) << c.rest;
        EXPECT_EQ(bool(read), c.error.empty()) << c.rest;
    }
    const auto named = readOnlineReply("OK 123456 1 0 0 waiting 0 0\n\n\nROOM 3 4 3 0 1 Ace . Cy BOTS 1", true);
    ASSERT_TRUE(named) << named.error;
    // The first five values are the ROOM numbers in their order, followed by the names and the
    // number of bots. The dot has become an empty name, so the later names keep their places.
    EXPECT_EQ(named.value->roster, (RoomRoster{3, 4, 3, 0, true, {"Ace", "", "Cy"}, 1, true}));
}

TEST(OnlineReply, RosterNeverStartsBeforeLineFour) {
    // Lines 2 and 3 are consumed by position, so a roster on line 2 is a broken board, and
    // while waiting it is simply skipped.
    EXPECT_EQ(readOnlineReply("OK 123456 1 0 0 waiting 0 0\nROOM 2 4 2 0 1", true).error, "Missing room roster");
    const auto read = readOnlineReply("OK 123456 1 0 0 waiting 0 0\n\n\nROOM 2 4 2 0 1 Ace Bo", true);
    ASSERT_TRUE(read) << read.error;
    // The two names come back in the order in which they stand on the line.
    EXPECT_EQ(read.value->roster.names, (std::vector<std::string>{"Ace", "Bo"}));
    // Names are due only while waiting.
    EXPECT_TRUE(readOnlineReply(playing("", "-", "ROOM 2 2 2 0 1"), true));
}

}  // namespace
}  // namespace vandrel
