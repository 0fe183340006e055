// One request through the service on a database in a temporary folder, without HTTP: what a
// POLL, a TURN round and a LAUNCH cost the server's request lock. The polls of rooms where
// nothing happens also run on a throwaway PostgreSQL (when installed), counting the CPU time of
// the database's own process per request.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ai/rival_ai.h"
#include "bench_support.h"
#include "mapgen/map_spec.h"
#include "protocol/online_messages.h"
#include "server/service.h"

namespace {

using namespace vandrel;

std::string ticketOf(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "%032x", unsigned(n) + 1);
    return text;
}

struct BenchService {
    std::filesystem::path folder;
    Service service;
    int64_t now = 1'700'000'000'000;
    bool postgres = false;
    std::string error;  // why the database did not open
    explicit BenchService(const char* name, bool onPostgres = false) : postgres(onPostgres) {
        installRivalAi();
        folder = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::string target = (folder / "workshop.sqlite3").string();
        if (postgres) {
            chmod(folder.c_str(), 0711);  // the database server's user must reach its folder inside
            target = script("start " + (folder / "pg").string() + " --no-fsync");
            while (!target.empty() && target.back() == '\n') target.pop_back();
            if (target.empty()) {
                error = "no throwaway PostgreSQL (is it installed?)";
                return;
            }
        }
        error = openStore(service.store, target);
        deferCheckpoints(service.store);
        service.config.clockFromDatabase = postgres;  // as the servers on PostgreSQL run
    }
    ~BenchService() {
        closeStore(service.store);
        if (postgres) script("stop " + (folder / "pg").string());
        std::filesystem::remove_all(folder);
    }
    static std::string script(const std::string& arguments) { return bench::runScript("throwaway-postgres.sh " + arguments); }
    // CPU seconds the database spent so far for this connection (its server process); 0 on SQLite,
    // whose work is the benchmark's own.
    double databaseCpuSeconds() const {
        return postgres && service.store.pg ? bench::cpuSecondsOf(PQbackendPID(service.store.pg)) : 0;
    }
    void reportDatabaseCpu(benchmark::State& state, double cpuBefore) const {
        if (postgres && state.iterations() > 0)
            state.counters["database_cpu_us_per_request"] =
                (databaseCpuSeconds() - cpuBefore) * 1e6 / double(state.iterations());
    }
    // Requests come from many addresses, as from many players.
    std::string ask(const std::string& line, int client = 0) {
        return handleRequest(service, line, "10.0." + std::to_string(client / 16) + ".1", now);
    }
};

// Arguments of the polling benchmarks: 0 SQLite, 1 PostgreSQL.
void BM_PollLiveRoom(benchmark::State& state) {
    BenchService b("vandrel-bench-poll", state.range(0) == 1);
    if (!b.error.empty()) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    // On PostgreSQL the database's clock runs, and enough rooms that each is polled about every
    // 125 ms, as by two players polling every 250 ms.
    const int tickets = b.postgres ? 4000 : 1000;
    for (int i = 0; i < tickets; ++i) b.ask(quickRequest(ticketOf(i), true), i);
    const double cpuBefore = b.databaseCpuSeconds();
    int n = 0;
    for (auto _ : state) {
        b.now += 1;  // a tick every 100 calls
        if (n == 0) {  // the server checkpoints from a second connection, away from the requests
            state.PauseTiming();
            checkpointStore(b.service.store);
            state.ResumeTiming();
        }
        const std::string reply = b.ask(pollRequest(ticketOf(n)));
        if (reply.rfind("OK", 0) != 0) {
            state.SkipWithError(reply.c_str());
            break;
        }
        n = (n + 1) % tickets;
    }
    b.reportDatabaseCpu(state, cpuBefore);
}
BENCHMARK(BM_PollLiveRoom)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TurnRoundWithAnAi(benchmark::State& state) {
    BenchService b("vandrel-bench-turn");
    MapSettings map = defaultMapSettings();
    map.seed = 20261221;  // a fixed map: the same turns every run
    map.planetCount = 24;
    map.crownCount = 1;
    b.ask("CREATE " + ticketOf(1) + " map " + MapSpec::fromSettings(map).code() + " 1 2 lobby");
    const auto created = readOnlineReply(b.ask(pollRequest(ticketOf(1))), true);
    b.ask(joinRequest(ticketOf(2), created.value->roomCode, ""));
    b.ask(startRequest(ticketOf(1)));
    for (auto _ : state) {
        const auto view = readOnlineReply(b.ask(pollRequest(ticketOf(1))), true);
        if (!view || view.value->status != RoomStatus::Playing) {
            state.SkipWithError(view ? ("the match ended: " + std::string(roomStatusWord(view.value->status)) + view.value->errorCode).c_str() : view.error.c_str());
            break;
        }
        b.ask(turnRequest(ticketOf(1), view.value->matchNumber, view.value->turnNumber, {}));
        benchmark::DoNotOptimize(b.ask(turnRequest(ticketOf(2), view.value->matchNumber, view.value->turnNumber, {})));
    }
}
BENCHMARK(BM_TurnRoundWithAnAi)->Iterations(20);

// Polls of rooms where nothing changes between two polls, as the game sends them (one a second
// from each player): 500 turn-based matches of two players between turns, or 500 private rooms
// waiting for their host to start. Arguments: 0 SQLite, 1 PostgreSQL.
enum class QuietRooms { BetweenTurns, Lobby };

void pollQuietRooms(benchmark::State& state, QuietRooms kind) {
    BenchService b("vandrel-bench-quiet", state.range(0) == 1);
    if (!b.error.empty()) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    // On PostgreSQL the database's clock runs, and enough tickets that each polls about once a second.
    const int kTickets = b.postgres ? 10000 : 1000;
    MapSettings map = defaultMapSettings();
    map.seed = 20261221;
    map.planetCount = 24;
    const std::string mapCode = MapSpec::fromSettings(map).code();
    for (int room = 0; room < kTickets / 2; ++room) {
        const auto created = readOnlineReply(b.ask("CREATE " + ticketOf(2 * room) + " map " + mapCode + " 0 1 lobby", 2 * room), true);
        if (!created || !created.value->errorCode.empty()) {
            state.SkipWithError("a room could not be made");
            return;
        }
        b.ask(joinRequest(ticketOf(2 * room + 1), created.value->roomCode, ""), 2 * room + 1);
        if (kind == QuietRooms::BetweenTurns) b.ask(startRequest(ticketOf(2 * room)), room);
    }
    checkpointStore(b.service.store);
    const double cpuBefore = b.databaseCpuSeconds();
    int n = 0;
    for (auto _ : state) {
        b.now += 1;  // every ticket polls once a second
        const std::string reply = b.ask(pollRequest(ticketOf(n)));
        if (reply.rfind("OK", 0) != 0) {
            state.SkipWithError(reply.c_str());
            break;
        }
        n = (n + 1) % kTickets;
    }
    b.reportDatabaseCpu(state, cpuBefore);
}

void BM_PollBetweenTurns(benchmark::State& state) { pollQuietRooms(state, QuietRooms::BetweenTurns); }
BENCHMARK(BM_PollBetweenTurns)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
void BM_PollLobby(benchmark::State& state) { pollQuietRooms(state, QuietRooms::Lobby); }
BENCHMARK(BM_PollLobby)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The pilots' requests on a database of many pilots: each has cleared the ten levels of
// universe 1 at Medium, and half of them have a friend.
struct PilotsBench : BenchService {
    explicit PilotsBench(int pilots) : BenchService("vandrel-bench-pilots") {
        for (int p = 0; p < pilots; ++p)
            for (int level = 1; level <= 10; ++level)
                ask("SCORE2 " + ticketOf(p) + " 1 1 " + std::to_string(level) + " " + std::to_string(20 + p % 37) + " " +
                    std::to_string(p % 101));
        for (int p = 0; p + 1 < pilots; p += 4) {
            const std::string other = ask("SOCIAL " + ticketOf(p + 1) + " LIST").substr(6, 8);
            ask("SOCIAL " + ticketOf(p) + " ADD " + other);
            now += 1000;  // keeps each pilot under the request limit
        }
        checkpointStore(service.store);
    }
};

void BM_BoardNear(benchmark::State& state) {
    PilotsBench b(int(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.ask("BOARD2 " + ticketOf(n) + " 1 1 NEAR"));
        n = (n + 7) % int(state.range(0));
    }
}
BENCHMARK(BM_BoardNear)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ScoreAndRecords(benchmark::State& state) {
    PilotsBench b(1000);
    int n = 0;
    for (auto _ : state) {
        b.ask("SCORE2 " + ticketOf(n) + " 1 1 3 19 " + std::to_string(n));
        benchmark::DoNotOptimize(b.ask("RECORDS " + ticketOf(n) + " 1 1"));
        n = (n + 1) % 1000;
    }
}
BENCHMARK(BM_ScoreAndRecords)->Unit(benchmark::kMicrosecond);

void BM_SocialList(benchmark::State& state) {
    PilotsBench b(1000);
    int n = 0;
    for (auto _ : state) {
        b.now += 1000;
        benchmark::DoNotOptimize(b.ask("SOCIAL " + ticketOf(n) + " LIST"));
        n = (n + 1) % 1000;
    }
}
BENCHMARK(BM_SocialList)->Unit(benchmark::kMicrosecond);

}  // namespace
