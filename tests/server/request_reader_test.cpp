/*
 * Feeds single request lines to readRequest and checks the fields it fills in, or that it gives
 * nothing for a broken line. The reader judges the form of a line and the ranges it can know
 * without a database. Whether a room, pilot or level exists is not asked here. Ids come from
 * hexId, so they have the 32 lowercase hex digits a ticket or key needs.
 */
#include <gtest/gtest.h>

#include "reply_view.h"
#include "protocol/request_reader.h"

namespace vandrel {
namespace {

using test::hexId;

// Flattens orders to "source target ships" triples with single spaces, so that a whole list can be
// compared as one string. No orders give an empty string.
std::string ordersText(const std::vector<TurnOrder>& orders) {
    std::string out;
    for (const TurnOrder& o : orders)
        out += (out.empty() ? "" : " ") + std::to_string(o.source) + " " + std::to_string(o.target) + " " +
               std::to_string(o.ships);
    return out;
}

TEST(RequestReaderTest, ReadsEveryVerbsFields) {
    const std::string t = hexId(7);
    // After the ticket come match 3, turn 12 and the number of orders, 2, followed by three
    // numbers for each order: 0 4 10 and 7 4 5.
    const auto turn = readRequest("TURN " + t + " 3 12 2 0 4 10 7 4 5");
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->matchNumber, 3);
    EXPECT_EQ(turn->turnNumber, 12);
    EXPECT_EQ(ordersText(turn->orders), "0 4 10 7 4 5");

    // A random map is described by its settings, so the map code stays empty. Planets come first
    // with 24; the 2 and the 1 before "live" are rivals and difficulty.
    const auto create = readRequest("CREATE " + t + " random 24 1 50 2 1 live lobby Ann_B-2");
    ASSERT_TRUE(create);
    EXPECT_EQ(create->settings.mapCode, "");
    EXPECT_EQ(create->settings.planets, 24);
    EXPECT_EQ(create->settings.rivals, 2);
    EXPECT_EQ(create->settings.difficulty, 1);
    EXPECT_TRUE(create->settings.live);
    EXPECT_TRUE(create->lobby);
    EXPECT_EQ(create->pilotName, "Ann_B-2");

    // LAUNCH carries one order without a count. The 9 after the match number is its sequence.
    const auto launch = readRequest("LAUNCH " + t + " 2 9 1 3 40");
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->sequence, 9);
    EXPECT_EQ(ordersText(launch->orders), "1 3 40");

    const auto hello = readRequest("HELLO " + t + " 0.30.0 " + hexId(8));
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->pilotKey, hexId(8));
    // Leading zeros belong to a room code, unlike in numbers, and the word "lobby" may be left
    // out.
    const auto join = readRequest("JOIN " + t + " 012345");
    ASSERT_TRUE(join);
    EXPECT_FALSE(join->lobby);
    EXPECT_TRUE(readRequest("QUICK " + t + " live")->live);
    EXPECT_EQ(readRequest("CREATE " + t + " map VD1-abc 0 3 lobby")->settings.mapCode, "VD1-abc");
}

TEST(RequestReaderTest, ReadsThePilotsRequests) {
    const std::string k = hexId(9);
    // The friend code is kept as text, since as a number 00123456 would lose its zeros.
    const auto send = readRequest("SOCIAL " + k + " SEND 00123456 VD1-5-7-0-50-1-0-1");
    ASSERT_TRUE(send);
    EXPECT_EQ(send->verb, RequestVerb::Social);
    EXPECT_EQ(send->social, SocialVerb::Send);
    EXPECT_EQ(send->pilotKey, k);
    EXPECT_EQ(send->friendCode, "00123456");
    EXPECT_EQ(send->mapCode, "VD1-5-7-0-50-1-0-1");
    EXPECT_EQ(readRequest("SOCIAL " + k + " DISMISS 42")->mailId, 42);
    EXPECT_EQ(readRequest("SOCIAL " + k + " NAME Ann_B-2")->pilotName, "Ann_B-2");
    EXPECT_EQ(readRequest("SOCIAL " + k + " REMOVE 99999999")->social, SocialVerb::Remove);

    const auto score = readRequest("SCORE2 " + k + " 1003 2 47 31 208");
    ASSERT_TRUE(score);
    EXPECT_EQ(score->verb, RequestVerb::Score2);
    EXPECT_EQ(score->universeCode, 1003);
    EXPECT_EQ(score->difficulty, 2);
    EXPECT_EQ(score->level, 47);
    EXPECT_EQ(score->turns, 31);
    EXPECT_EQ(score->ships, 208);
    // Both values are read as 64-bit numbers: 9000000000 turns do not fit in 32 bits, and the
    // ships are the largest value that fits. One more ship is refused in the list of broken lines
    // below.
    EXPECT_EQ(readRequest("SCORE2 " + k + " 1 0 1 9000000000 9223372036854775807")->ships, INT64_MAX);
    EXPECT_EQ(readRequest("RECORDS " + k + " 4 3")->universeCode, 4);
    // NEAR and TOP must be written in capitals; the lowercase form is among the refused lines.
    EXPECT_TRUE(readRequest("BOARD2 " + k + " 2 1 NEAR")->near);
    EXPECT_FALSE(readRequest("BOARD2 " + k + " 2 1 TOP")->near);
}

TEST(RequestReaderTest, RefusesBrokenLines) {
    const std::string t = hexId(7);
    // Most rows change one thing in a line that would otherwise be read. Words are parted by
    // exactly one space, with nothing before the verb or after the last word, not even a line
    // ending. Numbers have one spelling only, so a plus sign, "-0" and a leading zero are refused.
    // Planets are numbered from 0, which makes 59 the last of sixty. The order count in TURN has
    // to agree with the fields that follow it.
    const std::string refused[] = {
        "",
        "POLL",
        "poll " + t,
        "POLL  " + t,
        " POLL " + t,
        "POLL " + t + " ",
        "POLL " + t + "\n",
        "POLL " + t + "\r",
        "POLL " + t.substr(1),
        "POLL " + std::string(32, 'A'),
        "POLL " + t + " extra",
        "WHAT " + t,
        "SOCIAL " + t + " LIST extra",
        "HELLO " + t + " 0.30",
        "HELLO " + t + " 0.30.0.1",
        "HELLO " + t + " 1234567.0.0",
        "HELLO " + t + " 0.30.0 " + std::string(32, 'F'),
        "TURN " + t + " 1 0 1 0 1",           // one order announced, two fields given
        "TURN " + t + " 1 0 1 0 1 5 6",       // one order announced, two given
        "TURN " + t + " 1 0 1 0 1 -5",        // negative ships
        "TURN " + t + " 1 0 1 0 1 0",         // no ships
        "TURN " + t + " 1 0 1 0 1 05",        // leading zero
        "TURN " + t + " 1 0 1 -0 1 5",
        "TURN " + t + " 1 0 1 0 1 +5",
        "TURN " + t + " 1 0 1 0 1 2147483648",
        "TURN " + t + " 1 0 1 0 60 5",        // no board has a 61st planet
        "TURN " + t + " -1 0 0",
        "LAUNCH " + t + " 1 0 0 1 5",         // sequences start at 1
        "LAUNCH " + t + " 1 1 0 1 99999999999",
        "JOIN " + t + " 12345 lobby",
        "JOIN " + t + " 1234567 lobby",
        "JOIN " + t + " 12a456 lobby",
        "JOIN " + t + " 123456 lobby " + std::string(17, 'a'),
        "JOIN " + t + " 123456 lobby bad.name",
        "JOIN " + t + " 123456 Bob",
        "CREATE " + t + " random 24 1 50 6 1 lobby",   // six AI rivals
        "CREATE " + t + " random 2 0 50 1 1 lobby",
        "CREATE " + t + " random 61 0 50 1 1 lobby",
        "CREATE " + t + " random 24 0 101 1 1 lobby",
        "CREATE " + t + " random 24 0 50 1 4 lobby",
        "CREATE " + t + " random 24 0 50 1 1 turn lobby",
        "CREATE " + t + " tiny 24 lobby",
        std::string("POLL ") + t.substr(0, 5) + '\x01' + t.substr(6),
        "POLL " + t + std::string(5000, 'x'),
        "SOCIAL " + t,
        "SOCIAL " + t + " LIST extra",
        "SOCIAL " + t + " list",
        "SOCIAL " + t + " ADD 1234567",
        "SOCIAL " + t + " ADD 123456789",
        "SOCIAL " + t + " ADD 1234567a",
        "SOCIAL " + t + " INVITE",
        "SOCIAL " + t + " SEND 12345678",
        "SOCIAL " + t + " SEND 12345678 VD1-" + std::string(3000, '1'),
        "SOCIAL " + t + " DISMISS 0",
        "SOCIAL " + t + " DISMISS x1",
        "SOCIAL " + t + " NAME " + std::string(17, 'a'),
        "SOCIAL " + t + " NAME Ann'--",
        "SOCIAL " + t + " NAME a;DROP",
        "SOCIAL " + t + " NAME",
        "SOCIAL " + t.substr(1) + " LIST",
        "SCORE2 " + t + " 1 0 1 0 5",          // no turns
        "SCORE2 " + t + " 1 0 1 5 -1",         // negative ships
        "SCORE2 " + t + " 1 4 1 5 1",          // no fifth difficulty
        "SCORE2 " + t + " 1 0 0 5 1",
        "SCORE2 " + t + " 1 0 1 5",
        "SCORE2 " + t + " 1 0 1 5 1 1",
        "SCORE2 " + t + " 1 0 1 5 9223372036854775808",
        "SCORE2 " + t + " 1 0 1 05 1",
        "RECORDS " + t + " 1",
        "RECORDS " + t + " 1 0 TOP",
        "BOARD2 " + t + " 1 0",
        "BOARD2 " + t + " 1 0 near",
        "BOARD2 " + t + " 1 0 NEAR 1",
    };
    // The line itself is printed on failure, since the loop gives no other hint of which row was
    // read.
    for (const std::string& line : refused) EXPECT_FALSE(readRequest(line)) << line;
}

}  // namespace
}  // namespace vandrel
