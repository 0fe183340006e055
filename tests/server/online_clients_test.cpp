// The game's own online clients against the real workshop server: two players and an AI rival
// play a whole turn-based match, vote for a rematch and start it.
#include <gtest/gtest.h>

#include "../platform/test_folder.h"
#include "online_player.h"
#include "workshop_process.h"

namespace vandrel::test {
namespace {

TEST(OnlineClients, TwoPlayersAndAnAiRivalPlayAMatchAndARematch) {
    const std::filesystem::path folder = freshTestFolder("vandrel-online-clients");
    WorkshopProcess server(folder / "data");
    ASSERT_TRUE(server.start()) << server.output();
    ServerTarget target;
    target.endpoint = {"127.0.0.1", server.port(), false, false, "/vandrel/v1"};
    OnlinePlayer host(target), guest(target);

    // A small map where the host soon takes everything: the guest and the rival have little.
    const std::string map = "VA1.0.0.Test~Trio.Home,100,200,1,80,4.Last,220,200,2,10,1.Rock,160,300,3,6,1";
    host.client.begin("CREATE", "map " + map + " 1 2", "Ann");
    ASSERT_TRUE(runUntil(host, guest, [&] { return !host.client.roomCode.empty(); })) << host.client.message;
    EXPECT_EQ(host.client.status, RoomStatus::Waiting);
    guest.client.begin("JOIN", host.client.roomCode, "Bo");
    ASSERT_TRUE(runUntil(host, guest, [&] { return host.client.canStart(); })) << guest.client.message;
    EXPECT_EQ(guest.client.seat, 2);
    EXPECT_EQ(host.client.names, (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_EQ(host.client.aiRivals, 1);
    host.client.start();

    int turnStarts = 0;
    ASSERT_TRUE(runUntil(host, guest, [&] {
        if (guest.last.turnStart) ++turnStarts;
        return host.client.status == RoomStatus::Finished && guest.client.status == RoomStatus::Finished;
    })) << host.client.message;
    EXPECT_GT(turnStarts, 0);
    EXPECT_TRUE(host.board.gameOver);
    EXPECT_EQ(host.client.matchNumber, guest.client.matchNumber);

    const int32_t firstMatch = host.client.matchNumber;
    host.client.voteRematch();
    guest.client.voteRematch();
    ASSERT_TRUE(runUntil(host, guest, [&] {
        return host.client.matchNumber != firstMatch && guest.client.status == RoomStatus::Playing;
    })) << host.client.message;
    EXPECT_FALSE(host.board.gameOver);
}

}  // namespace
}  // namespace vandrel::test
