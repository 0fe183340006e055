// One request through the service on a database in a temporary folder, without HTTP: what a
// POLL, a TURN round and a LAUNCH cost the server's request lock.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ai/rival_ai.h"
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
    explicit BenchService(const char* name) {
        installRivalAi();
        folder = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        openStore(service.store, (folder / "workshop.sqlite3").string());
        deferCheckpoints(service.store);
    }
    ~BenchService() {
        closeStore(service.store);
        std::filesystem::remove_all(folder);
    }
    // Requests come from many addresses, as from many players.
    std::string ask(const std::string& line, int client = 0) {
        return handleRequest(service, line, "10.0." + std::to_string(client / 16) + ".1", now);
    }
};

void BM_PollLiveRoom(benchmark::State& state) {
    BenchService b("vandrel-bench-poll");
    for (int i = 0; i < 1000; ++i) b.ask(quickRequest(ticketOf(i), true), i);  // 500 rooms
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
        n = (n + 1) % 1000;
    }
}
BENCHMARK(BM_PollLiveRoom);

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
