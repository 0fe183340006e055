// Two servers on one PostgreSQL database, each with its own connection, receiving interleaved
// TURN, LAUNCH and POLL requests for the same rooms at the same moments, must leave exactly the
// boards that one server on SQLite leaves after the same requests one at a time.
#include <gtest/gtest.h>

#include <thread>

#include "../platform/test_folder.h"
#include "ai/rival_ai.h"
#include "mapgen/map_spec.h"
#include "protocol/online_messages.h"
#include "reply_view.h"
#include "server/referee.h"
#include "server/service.h"
#include "server/stored_id.h"
#include "sim/snapshot.h"
#include "test_player.h"
#include "throwaway_postgres.h"

namespace vandrel::test {
namespace {

constexpr int kTurnRooms = 8;
constexpr int kLiveRooms = 8;
constexpr int kRounds = 100;

struct Sent {
    int room = 0;
    int seat = 0;
    std::string line;
};

std::string ticketOf(int room, int seat) { return hexId(1000 + room * 2 + seat); }

// Both players of every room, each room on its own fixed map (and its own address, so the
// room limit of one address is not what is tested).
void makeRooms(Service& service, int64_t now) {
    for (int r = 0; r < kTurnRooms + kLiveRooms; ++r) {
        MapSettings settings = defaultMapSettings();
        settings.seed = uint32_t(7000 + r);
        settings.planetCount = 16;
        settings.mode = r >= kTurnRooms ? MatchMode::RealTime : MatchMode::TurnBased;
        const std::string address = "10.0.0." + std::to_string(r + 1);
        const ReplyView created = viewReply(handleRequest(
            service, "CREATE " + ticketOf(r, 1) + " map " + MapSpec::fromSettings(settings).code() + " 0 1 lobby Host",
            address, now));
        ASSERT_TRUE(created.ok()) << created.error();
        ASSERT_TRUE(viewReply(handleRequest(service, "JOIN " + ticketOf(r, 2) + " " + created.code() + " lobby",
                                            address, now))
                        .ok());
        ASSERT_EQ(viewReply(handleRequest(service, "START " + ticketOf(r, 1), address, now)).status(), "playing");
    }
}

Room storedRoom(Store& store, int room) {
    auto loaded = loadRoomByTicket(store, storedIdOf(ticketOf(room, 1)));
    EXPECT_TRUE(loaded) << "room " << room;
    return loaded ? *loaded : Room();
}

// This round's requests, from the boards after the last one: turn-based players both commit
// greedy orders; in real time seat 1 launches (a new sequence number each round) while seat 2 polls.
std::vector<Sent> roundRequests(Store& store, int round) {
    std::vector<Sent> sent;
    for (int r = 0; r < kTurnRooms + kLiveRooms; ++r) {
        const Room room = storedRoom(store, r);
        const bool live = r >= kTurnRooms;
        for (int seat = 1; seat <= 2; ++seat) {
            auto board = readSnapshot(room.board, seat, live ? MatchMode::RealTime : MatchMode::TurnBased,
                                      int64_t(1) << 40);
            const auto orders = board ? greedyOrders(*board.value, 4) : std::vector<TurnOrder>();
            std::string line = pollRequest(ticketOf(r, seat));
            if (!live && board)
                line = turnRequest(ticketOf(r, seat), room.matchNumber, int32_t(board.value->turnNumber()), orders);
            else if (live && seat == 1 && !orders.empty())
                line = launchRequest(ticketOf(r, seat), room.matchNumber, round + 1, orders.front());
            while (!line.empty() && line.back() == '\n') line.pop_back();
            sent.push_back({r, seat, line});
        }
    }
    return sent;
}

TEST(ConcurrencyTest, TwoServersOnPostgresLeaveTheBoardsOfOneServerOnSqlite) {
    if (!postgresInstalled()) GTEST_SKIP() << "SKIPPED: PostgreSQL (initdb) is not installed";
    installRivalAi();
    const std::filesystem::path folder = shortTestFolder("vandrel-concurrency");
    ThrowawayPostgres database(folder);  // removes the folder at the end
    ASSERT_NE(database.url(), "");
    Service servers[2];
    for (Service& s : servers) ASSERT_EQ(openStore(s.store, database.url()), "");
    Service single;
    ASSERT_EQ(openStore(single.store, (folder / "single.sqlite3").string()), "");

    int64_t now = 1'700'000'000'000;
    makeRooms(servers[0], now);
    makeRooms(single, now);
    int turnsResolved = 0, launchesTaken = 0;
    for (int round = 0; round < kRounds; ++round) {
        now += 3 * kLiveTickMs;
        const std::vector<Sent> sent = roundRequests(servers[0].store, round);
        // Each server takes one seat of every room, so the two requests of a room meet.
        std::vector<std::string> replies(sent.size());
        std::thread workers[2];
        for (int w = 0; w < 2; ++w)
            workers[w] = std::thread([&, w] {
                for (size_t i = 0; i < sent.size(); ++i)
                    if ((sent[i].room + sent[i].seat) % 2 == w)
                        replies[i] = handleRequest(servers[w], sent[i].line, "10.1.0.1", now);
            });
        for (std::thread& t : workers) t.join();
        for (size_t i = 0; i < sent.size(); ++i) {
            ASSERT_NE(replies[i].rfind("ERR unavailable", 0), 0u) << sent[i].line;
            handleRequest(single, sent[i].line, "10.1.0.1", now);
        }
        for (int r = 0; r < kTurnRooms + kLiveRooms; ++r) {
            const Room shared = storedRoom(servers[1].store, r), alone = storedRoom(single.store, r);
            ASSERT_EQ(shared.board, alone.board) << "room " << r << " after round " << round;
            ASSERT_EQ(shared.matchNumber, alone.matchNumber);
            if (round == kRounds - 1) {
                const auto board = readSnapshot(shared.board, 1, MatchMode::TurnBased, int64_t(1) << 40);
                if (r < kTurnRooms && board) turnsResolved += int(board.value->turnNumber());
                if (r >= kTurnRooms) launchesTaken += shared.seats[0].lastAck;
            }
        }
    }
    // The comparison means something: turns were resolved and launches taken all along.
    EXPECT_GT(turnsResolved, kTurnRooms * 10);
    EXPECT_GT(launchesTaken, kLiveRooms * 10);
    for (Service& s : servers) closeStore(s.store);
    closeStore(single.store);
}

}  // namespace
}  // namespace vandrel::test
