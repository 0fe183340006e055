/*
 * Each test drives a real server process over loopback: it posts one-line text requests, reads the
 * replies and, in some tests, inspects the process's exit status or its database directly. The
 * fixture gives every test its own folder and a server already started on it. Replies are checked
 * as raw text, through the light view that ask() returns, or through the full client reader.
 * Because the folder and database arguments outlive a stop, a test can end the process, start it
 * again and see what was kept. Requests build on each other, so their order within a test matters:
 * a room is created, then joined, then started, then played.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "../platform/test_folder.h"
#include "mapgen/map_spec.h"
#include "protocol/online_messages.h"
#include "reply_view.h"
#include "server/service_clock.h"
#include "server/store.h"
#include "server/stored_id.h"
#include "sim/snapshot.h"
#include "test_database.h"
#include "test_player.h"
#include "workshop_process.h"

namespace vandrel::test {
namespace {

class WorkshopServerTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs against a server that
    // did not come up.
    void SetUp() override { ASSERT_TRUE(server.start()) << server.output(); }
    // Without `via` the request goes to the fixture's own server; a test with a second process
    // passes its address instead.
    ReplyView ask(const std::string& line, const WorkshopProcess* via = nullptr) {
        return viewReply((via ? via : &server)->post(line));
    }
    // Members are initialised in the order they are declared: the arguments need the folder, and
    // the server needs both, so these three must stay in this order.
    std::filesystem::path folder = freshTestFolder("vandrel-workshop-server");
    std::vector<std::string> databaseArgs = workshopDatabaseArgs(folder);
    WorkshopProcess server{folder / "data", databaseArgs};
};

// ASSERT_ macros need a function returning void, so a bad snapshot is recorded with EXPECT_ and an
// empty state is returned in its place.
GameState readBoard(const std::string& text, int32_t seat) {
    auto read = readSnapshot(text, seat, MatchMode::TurnBased, int64_t(1) << 40);
    EXPECT_TRUE(read) << read.error;
    return read ? *read.value : GameState();
}

TEST_F(WorkshopServerTest, AnswersOverLoopbackAndStopsCleanly) {
    EXPECT_EQ(server.post("HELLO " + hexId(1) + " 0.30.0 " + hexId(2)), "VERSION 0.30.0\n");
    EXPECT_EQ(server.post("QUICK " + hexId(3) + " " + std::string(4100, '1')), "ERR bad_request\n");
    EXPECT_EQ(server.post("PING"), "ERR bad_request\n");
    // WIFEXITED holds only if the process ended by its own exit. A server that did not handle
    // SIGTERM would be killed by the signal, and the exit status below would have no meaning.
    const int status = server.stop(SIGTERM);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(server.output().find("stopped"), std::string::npos);
}

// Every verb over loopback, and every error code the server gives, as the client reads them.
TEST_F(WorkshopServerTest, EveryVerbAndErrorCodeOverLoopback) {
    // Gives "" for a reply without an error. A reply that the client reader rejects also fails the
    // test, but the run goes on to the next case.
    const auto code = [&](const std::string& request, bool privateRoom = true) {
        auto reply = readOnlineReply(server.post(request), privateRoom);
        EXPECT_TRUE(reply) << reply.error << " reading the reply to " << request;
        return reply ? reply.value->errorCode : std::string("unreadable");
    };
    EXPECT_EQ(server.post("HELLO " + hexId(1) + " 0.30.0"), "VERSION 0.30.0\n");
    EXPECT_EQ(server.post("BYE " + hexId(1)), "OK\n");
    const OnlineReply created = *readOnlineReply(server.post("CREATE " + hexId(1) + " random 8 0 50 0 1 lobby A"), true).value;
    const std::string room = created.roomCode;
    struct Case {
        std::string request, code;
        bool privateRoom = true;
    };
    // The rows share one room and run in order, each relying on what the earlier ones left. START
    // by id 1 first fails for want of players, then works once id 2 has joined. Likewise "TURN 1 0
    // 0" (match 1, turn 0, no orders) is illegal before the start, accepted once after it, and
    // then already committed. Moving or adding a row can change the expected code of those below
    // it.
    const Case cases[] = {
        {"START " + hexId(1), "need_players"},
        {"JOIN " + hexId(2) + " " + room + " lobby B", ""},
        {"START " + hexId(2), "host_only"},
        {"JOIN " + hexId(3) + " " + room, "upgrade_required"},
        {"JOIN " + hexId(3) + " 000000 lobby", "room_unavailable"},
        {"TURN " + hexId(1) + " 1 0 0", "illegal_orders"},
        {"POLL " + hexId(1), ""},
        {"START " + hexId(1), ""},
        {"TURN " + hexId(1) + " 1 0 1 0 59 1", "bad_request"},
        {"TURN " + hexId(1) + " 1 5 0", "illegal_orders"},
        {"TURN " + hexId(1) + " 1 0 0", ""},
        {"TURN " + hexId(1) + " 1 0 0", "already_committed"},
        {"LAUNCH " + hexId(1) + " 1 1 0 1 1", "illegal_orders"},
        {"AGAIN " + hexId(1) + " 1", "illegal_orders"},
        {"JOIN " + hexId(3) + " " + room + " lobby", "room_unavailable"},
        {"LEAVE " + hexId(2), "unreadable"},
        {"POLL " + hexId(2), "expired"},
        {"QUICK " + hexId(4) + " live", "", false},
        {"POLL " + hexId(4), "", false},
    };
    for (const Case& c : cases) {
        // Here "unreadable" marks a reply that is a bare OK. It is compared as text because code()
        // would fail the test on a reply the reader rejects.
        if (c.code == "unreadable") {
            EXPECT_EQ(server.post(c.request), "OK\n");
            continue;
        }
        EXPECT_EQ(code(c.request, c.privateRoom), c.code) << c.request;
    }
    std::string last;
    // Each try uses a new id, clear of ids 1 to 4 above, and the loop ends at the first refusal or
    // after 30 tries. It comes last so that the limit cannot disturb the other cases.
    for (int i = 10; i < 40 && last != "rate_limit"; ++i) last = code("QUICK " + hexId(i), false);
    EXPECT_EQ(last, "rate_limit");
}

// Two players commit every turn through the server; each board they get reads, and the turn
// each resolves locally from the turn-start board is the server's next board.
TEST_F(WorkshopServerTest, TwoPlayersAndAnAiPlayAWholeTurnBasedMatch) {
    const auto read = [&](const std::string& request) {
        auto reply = readOnlineReply(server.post(request), true);
        EXPECT_TRUE(reply) << reply.error << " reading the reply to " << request;
        return reply ? *reply.value : OnlineReply();
    };
    MapSettings map = defaultMapSettings();
    map.seed = 20261221;  // a fixed map, so the match plays the same every run
    map.planetCount = 6;
    RoomSettings settings;
    settings.mapCode = MapSpec::fromSettings(map).code();
    settings.rivals = 1;
    settings.difficulty = 2;
    const OnlineReply created = read(createRequest(hexId(1), settings, "Ann"));
    ASSERT_EQ(created.status, RoomStatus::Waiting);
    // The loop below uses the seat number as the player's id, so id 2 must really get seat 2.
    ASSERT_EQ(read(joinRequest(hexId(2), created.roomCode, "Bo")).seat, 2);
    ASSERT_EQ(read(startRequest(hexId(1))).status, RoomStatus::Playing);
    std::string status = "playing";
    int turns = 0;
    // The bound keeps a match that never ends from hanging the test; the status check after the
    // loop then reports it.
    for (; turns < 300 && status == "playing"; ++turns) {
        for (int32_t seat : {1, 2}) {
            const OnlineReply view = read(pollRequest(hexId(seat)));
            status = roomStatusWord(view.status);
            if (status != "playing") break;
            if (!view.roster.active) continue;  // spectating
            const OnlineReply committed =
                read(turnRequest(hexId(seat), view.matchNumber, view.turnNumber, greedyOrders(*view.board)));
            ASSERT_EQ(committed.errorCode, "");
            // The number moves on only when this commit was the last one the turn waited for. With
            // both seats active, seat 1's commit leaves it alone and seat 2's raises it.
            if (committed.turnNumber != view.turnNumber) {
                ASSERT_TRUE(committed.turnStart);
                GameState local = *committed.turnStart;
                local.startResolving();
                // The allowance is far more than one turn, yet the result must equal the server's
                // next board, so the state has to stop by itself at the end of the turn.
                local.advance(kTurnTicks * 100);
                ASSERT_EQ(writeSnapshot(local), writeSnapshot(*committed.board));
            }
        }
    }
    ASSERT_EQ(status, "finished") << turns << " turns";
    EXPECT_TRUE(read(pollRequest(hexId(1))).board->gameOver);
}

// SIGKILL cannot be caught, so the server gets no chance to save anything on its way out: what the
// restarted one knows was stored before the kill.
TEST_F(WorkshopServerTest, AMatchSurvivesAKilledServer) {
    const ReplyView created = ask("CREATE " + hexId(1) + " random 10 0 50 1 1 lobby");
    ask("JOIN " + hexId(2) + " " + created.code() + " lobby");
    ask("START " + hexId(1));
    const ReplyView before = ask("POLL " + hexId(1));
    // Only seat 1 commits, so turn 0 is still open when the server dies.
    ASSERT_TRUE(ask("TURN " + hexId(1) + " 1 0" + turnFields(greedyOrders(readBoard(before.line2, 1)))).ok());

    ASSERT_TRUE(WIFSIGNALED(server.stop(SIGKILL)));
    ASSERT_TRUE(server.start()) << server.output();
    const ReplyView after = ask("POLL " + hexId(2));
    EXPECT_EQ(after.status(), "playing");
    EXPECT_EQ(after.turn(), 0);
    EXPECT_EQ(after.others(), 1);  // the committed turn is still there
    EXPECT_EQ(ask("POLL " + hexId(1)).line2, before.line2);
    // Seat 2's empty commit closes the turn only if seat 1's stored one still counts.
    const ReplyView next = ask("TURN " + hexId(2) + " 1 0 0");
    EXPECT_EQ(next.turn(), 1);
    EXPECT_NE(next.line2, before.line2);
}

// The steps alternate between two processes, so a room held in the memory of just one of them
// would fail here.
TEST_F(WorkshopServerTest, TwoServersOnOneDatabaseShareTheRooms) {
    WorkshopProcess twin(folder / "data", databaseArgs);
    ASSERT_TRUE(twin.start()) << twin.output();
    const ReplyView created = ask("CREATE " + hexId(1) + " random 10 0 50 0 1 lobby");
    ASSERT_TRUE(created.ok());
    EXPECT_EQ(ask("JOIN " + hexId(2) + " " + created.code() + " lobby", &twin).seat(), 2);
    EXPECT_EQ(ask("START " + hexId(1), &twin).status(), "playing");
    EXPECT_EQ(ask("POLL " + hexId(2)).status(), "playing");
}

// `--backup` while the server is busy: the copy opens and holds every row acknowledged before
// the backup began.
TEST_F(WorkshopServerTest, ABackupTakenUnderLoadOpensAndHoldsTheAcknowledgedRows) {
    if (testingOnPostgres()) GTEST_SKIP() << "--backup copies the SQLite database (PostgreSQL's is pg_dump)";
    const ReplyView created = ask("CREATE " + hexId(1) + " random 10 0 50 0 1 lobby");
    ask("JOIN " + hexId(2) + " " + created.code() + " lobby");
    ASSERT_EQ(ask("START " + hexId(1)).status(), "playing");
    std::mutex lock;
    std::vector<int> acknowledged;
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < 4; ++c)
        clients.emplace_back([&] {
            while (!stop) {
                // The atomic counter gives each number to one thread only: n = 7 greets with ids
                // 500007 and 100007, and the second is looked up in the copy later. A number is
                // listed only after its reply arrived.
                const int n = next++;
                if (server.post("HELLO " + hexId(500000 + n) + " 0.30.0 " + hexId(100000 + n)) != "VERSION 0.30.0\n")
                    continue;
                std::lock_guard<std::mutex> hold(lock);
                acknowledged.push_back(n);
            }
        });
    const auto acknowledgedCount = [&] {
        std::lock_guard<std::mutex> hold(lock);
        return acknowledged.size();
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (acknowledgedCount() < 300 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<int> before;
    {
        // The list is copied before the backup starts. Later greetings may or may not be in the
        // copy, so they are not checked.
        std::lock_guard<std::mutex> hold(lock);
        before = acknowledged;
    }
    const std::filesystem::path copy = folder / "copy.sqlite3";
    std::string output;
    const int status = runWorkshop({"--data", (folder / "data").string(), "--backup", copy.string()}, &output);
    const size_t duringBackup = acknowledgedCount() - before.size();
    // The threads are joined before the next ASSERT_, which may return from the test: destroying a
    // thread that is still joinable ends the whole program.
    stop = true;
    for (std::thread& t : clients) t.join();
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("backed up to " + copy.string()), std::string::npos) << output;
    ASSERT_GE(before.size(), 300u);
    EXPECT_FALSE(std::filesystem::exists(copy.string() + ".partial"));

    Store store;
    ASSERT_EQ(openStore(store, copy.string()), "");
    const auto wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    for (int n : before)
        ASSERT_TRUE(pilotOnline(store, storedIdOf(hexId(100000 + n)), wallMs)) << "acknowledged HELLO " << n << " missing";
    const auto room = loadRoomByCode(store, created.code());
    ASSERT_TRUE(room);
    EXPECT_EQ(room->status, RoomStatus::Playing);
    closeStore(store);
    EXPECT_EQ(ask("POLL " + hexId(2)).status(), "playing") << duringBackup << " answered during the backup";
}

// The server beats the service clock while it runs; the time it was away counts as an outage
// once it starts again (server/service_clock.h).
TEST_F(WorkshopServerTest, TheTimeNoServerRanIsCreditedAsAnOutage) {
    // With no arguments the server uses its own file in the data folder; otherwise the second
    // argument names the database.
    const std::string database = databaseArgs.empty() ? (folder / "data" / "workshop.sqlite3").string() : databaseArgs[1];
    // An empty result becomes -1, which the checks below reject, where std::stoll would throw.
    const auto clock = [&](const std::string& column) {
        const std::string value = firstValueOnTestDatabase(database, "SELECT " + column + " FROM service_clock");
        return value.empty() ? int64_t(-1) : std::stoll(value);
    };
    const auto waitFor = [](const auto& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Checked once more, so a condition met during the last sleep still counts.
        return condition();
    };
    const ReplyView created = ask("CREATE " + hexId(1) + " random 10 0 50 0 1 lobby");
    ask("JOIN " + hexId(2) + " " + created.code() + " lobby");
    ASSERT_EQ(ask("START " + hexId(1)).status(), "playing");
    const int64_t firstBeat = clock("beat_ms");
    ASSERT_GT(firstBeat, 0);  // beaten before it answered
    // No request is sent while waiting, so the beat has to advance without any traffic.
    ASSERT_TRUE(waitFor([&] { return clock("beat_ms") > firstBeat; }));
    EXPECT_EQ(clock("credit_ms"), 0);

    ASSERT_TRUE(WIFEXITED(server.stop(SIGTERM)));
    // Read after the process has ended, so no later beat can follow.
    const int64_t lastBeat = clock("beat_ms");
    const auto wallMs = [] {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    };
    // waitFor gives up after 10 seconds, so kOutageAfterMs plus 300 must stay below that.
    ASSERT_TRUE(waitFor([&] { return wallMs() > lastBeat + kOutageAfterMs + 300; }));
    ASSERT_TRUE(server.start()) << server.output();
    // The restart comes at least 300 ms past the outage threshold, so 200 ms is the least credit
    // accepted; starting up only adds to it.
    EXPECT_GE(clock("credit_ms"), 300 - 100);  // 100 ms for the clocks of database and test
    EXPECT_EQ(ask("POLL " + hexId(2)).status(), "playing");
}

}  // namespace
}  // namespace vandrel::test
