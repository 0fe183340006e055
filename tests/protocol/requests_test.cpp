// Every request of the catalogue, built field by field.
#include <gtest/gtest.h>

#include "protocol/friends_messages.h"
#include "protocol/online_messages.h"
#include "protocol/presence_messages.h"

namespace vandrel {
namespace {

// Compares each request builder with the exact line it must produce, since the words are told
// apart only by their order. Optional words at the end are left out completely when empty, with no
// blank left behind. Friends requests are built without a sender, and socialRequest puts SOCIAL
// and the id in front of them.
const std::string kId = "0123456789abcdef0123456789abcdef";

TEST(Requests, CatalogueLines) {
    // With a map code set, CREATE sends only the code, the rivals and the difficulty.
    RoomSettings mapRoom;
    mapRoom.mapCode = "VD1-1-7-0-50-1-0-1";
    mapRoom.rivals = 2;
    mapRoom.difficulty = 3;
    // An empty map code selects the random form, which sends the five numbers in field order.
    RoomSettings randomLive{"", 24, 1, 50, 2, 1, true};
    // A turn game has no mode word: "live" is simply missing before "lobby".
    RoomSettings randomTurns{"", 12, 0, 30, 0, 0, false};
    const std::pair<std::string, std::string> cases[] = {
        {helloRequest(kId, "0.30.0", ""), "HELLO " + kId + " 0.30.0"},
        {helloRequest(kId, "0.30.0", "ffff"), "HELLO " + kId + " 0.30.0 ffff"},
        {byeRequest(kId), "BYE " + kId},
        {quickRequest("t1", false), "QUICK t1"},
        {quickRequest("t1", true), "QUICK t1 live"},
        {joinRequest("t1", "123456", ""), "JOIN t1 123456 lobby"},
        {joinRequest("t1", "123456", "Ace_9"), "JOIN t1 123456 lobby Ace_9"},
        {createRequest("t1", mapRoom, ""), "CREATE t1 map VD1-1-7-0-50-1-0-1 2 3 lobby"},
        {createRequest("t1", randomLive, "Ace"), "CREATE t1 random 24 1 50 2 1 live lobby Ace"},
        {createRequest("t1", randomTurns, "Ace"), "CREATE t1 random 12 0 30 0 0 lobby Ace"},
        {startRequest("t1"), "START t1"},
        {pollRequest("t1"), "POLL t1"},
        {leaveRequest("t1"), "LEAVE t1"},
        {turnRequest("t1", 3, 12, {{0, 4, 10}, {7, 4, 5}}), "TURN t1 3 12 2 0 4 10 7 4 5"},
        {turnRequest("t1", 3, 12, {}), "TURN t1 3 12 0"},
        {launchRequest("t1", -1, 8, {2, 0, 15}), "LAUNCH t1 -1 8 2 0 15"},
        {againRequest("t1", 4), "AGAIN t1 4"},
        {socialRequest(kId, friendsListRequest()), "SOCIAL " + kId + " LIST"},
        {friendsInviteRequest("12345678"), "INVITE 12345678"},
        {friendsAddRequest("12345678"), "ADD 12345678"},
        {friendsRemoveRequest("12345678"), "REMOVE 12345678"},
        {friendsSendRequest("12345678", "VD1-1-7-0-50-1-0-1"), "SEND 12345678 VD1-1-7-0-50-1-0-1"},
        {friendsDismissRequest("m-77"), "DISMISS m-77"},
        {friendsNameRequest("Ace_9"), "NAME Ace_9"},
    };
    // TURN puts the number of orders before the triples, so two orders give "2 0 4 10 7 4 5" and
    // none gives a single 0.
    for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

}  // namespace
}  // namespace vandrel
