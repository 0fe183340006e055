// Load on the real workshop server: simulated clients polling once a second in two-player
// real-time rooms (launching now and then), plus turn-based rooms committing every turn.
// The rooms are made before the clock starts; what is measured is the steady polling.
//   bench-workshop-load [--clients N] [--seconds S] [--turn-rooms R] [--processes P] [--idle I]
//                       [benchmark flags]
// Without --processes one server runs on its SQLite file; with it, P servers run on a throwaway
// PostgreSQL behind haproxy (scripts/workshop-cluster.sh), and the clients talk to the balancer.
// --idle I holds I more connections to the one server besides, kept alive and idle but for a
// HELLO every 45 s, and reports how many are still open at the end and the server's memory
// (the server's descriptor limit bounds them).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../../tests/server/raw_connection.h"
#include "../../tests/server/workshop_process.h"
#include "bench_support.h"
#include "protocol/online_messages.h"
#include "server/service.h"

namespace {

using namespace vandrel;
using Clock = std::chrono::steady_clock;

int gClients = 1000;
int gSeconds = 60;
int gTurnRooms = 50;
int gProcesses = 0;
int gIdle = 0;

int64_t wallMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string ticketOf(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "%032x", unsigned(n) + 1);
    return text;
}

struct SimClient {
    std::string ticket;
    bool live = false;
    int32_t launchSeq = 0;
    Clock::time_point due;
};

struct Samples {
    std::mutex lock;
    std::map<std::string, std::vector<double>> latencyMs;
    std::atomic<int64_t> errors{0};
    void add(const std::string& verb, double ms) {
        std::lock_guard<std::mutex> hold(lock);
        latencyMs[verb].push_back(ms);
    }
};

// Quick Match pairs, made straight on the database before the clients start, by eight
// connections at once (on PostgreSQL one connection would take longer than a ticket lives).
std::vector<SimClient> makeRooms(const std::string& database, int liveClients, int turnRooms) {
    std::vector<SimClient> clients;
    for (int n = 0; n < liveClients + turnRooms * 2; ++n) {
        SimClient c;
        c.ticket = ticketOf(n);
        c.live = n < liveClients;
        clients.push_back(c);
    }
    const int64_t now = wallMs();
    constexpr int kMakers = 8;
    std::atomic<bool> failed{false};
    std::vector<std::thread> makers;
    for (int m = 0; m < kMakers; ++m)
        makers.emplace_back([&, m] {
            Service service;
            if (!openStore(service.store, database).empty()) {
                failed = true;
                return;
            }
            // Each maker joins its share two by two, so its own pairs meet.
            for (size_t n = size_t(m) * 2; n < clients.size(); n += kMakers * 2)
                for (size_t k = n; k < std::min(n + 2, clients.size()); ++k)
                    handleRequest(service, "QUICK " + clients[k].ticket + (clients[k].live ? " live" : ""),
                                  "10." + std::to_string(k / 10) + ".0.1", now);
            closeStore(service.store);
        });
    for (std::thread& t : makers) t.join();
    return failed ? std::vector<SimClient>() : clients;
}

std::string runCluster(const std::string& arguments) { return bench::runScript("workshop-cluster.sh " + arguments); }

std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Busy and total jiffies of the whole machine (every process: servers, database, balancer, clients).
std::pair<double, double> machineJiffies() {
    std::ifstream in("/proc/stat");
    std::string cpu;
    in >> cpu;
    double total = 0, idle = 0, v = 0;
    for (int i = 0; i < 8 && in >> v; ++i) {
        total += v;
        if (i == 3 || i == 4) idle += v;
    }
    return {total - idle, total};
}

// A line of /proc/PID/status in KiB (VmRSS: now, VmHWM: the most so far).
double statusKib(int pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1);
    return 0;
}

// Connections kept alive to the server, each idle but for a HELLO now and then. They are held
// by child processes of a few thousand each, so that the descriptors of this process stay free
// for the polling clients.
class IdleConnections {
public:
    IdleConnections(int port, int count) {
        constexpr int kPerHolder = 4000;
        for (int first = 0; first < count; first += kPerHolder) {
            int ask[2], tell[2];
            if (pipe(ask) != 0 || pipe(tell) != 0) break;
            const pid_t pid = fork();
            if (pid == 0) {
                close(ask[1]);
                close(tell[0]);
                // The earlier holders' pipes stay the parent's alone, so that each sees its end.
                for (const Holder& h : holders_) {
                    close(h.ask);
                    close(h.tell);
                }
                hold(port, first, std::min(count, first + kPerHolder), ask[0], tell[1]);
                _exit(0);
            }
            close(ask[0]);
            close(tell[1]);
            holders_.push_back({pid, ask[1], tell[0]});
        }
        for (const Holder& h : holders_) failed_ += readCount(h);
    }
    ~IdleConnections() {
        for (const Holder& h : holders_) {
            close(h.ask);
            close(h.tell);
            int status = 0;
            waitpid(h.pid, &status, 0);
        }
    }
    // One HELLO on each connection still open; how many were answered.
    int renew() {
        int answered = 0;
        for (const Holder& h : holders_) {
            if (write(h.ask, "r", 1) != 1) continue;
            answered += readCount(h);
        }
        return answered;
    }
    int failedAtStart() const { return failed_; }

private:
    struct Holder {
        pid_t pid;
        int ask, tell;
    };
    static int readCount(const Holder& h) {
        std::string text;
        char c = 0;
        while (read(h.tell, &c, 1) == 1 && c != '\n') text += c;
        return std::atoi(text.c_str());
    }
    // In the child: opens the connections, tells how many failed, then renews them in turn and
    // all at once whenever asked (telling how many answered), until the parent closes the pipe.
    static void hold(int port, int first, int last, int ask, int tell) {
        std::vector<std::unique_ptr<test::RawConnection>> connections;
        const auto hello = [&](size_t i) {
            test::RawConnection& c = *connections[i];
            const size_t before = test::completeResponses(c.received()).size();
            if (!c.connected() ||
                !c.send(test::postText("HELLO " + ticketOf(int(2000000 + size_t(first) + i)) + " 0.30.0")))
                return false;
            const auto got = c.responses(before + 1, std::chrono::seconds(10));
            return got.size() == before + 1 && got.back().body == "VERSION 0.30.0\n";
        };
        const auto renewAll = [&] {
            int answered = 0;
            for (size_t i = 0; i < connections.size(); ++i) answered += hello(i) ? 1 : 0;
            return answered;
        };
        for (int n = first; n < last; ++n) connections.push_back(std::make_unique<test::RawConnection>(port));
        const std::string failed = std::to_string(int(connections.size()) - renewAll()) + "\n";
        if (write(tell, failed.data(), failed.size()) < 0 || connections.empty()) return;
        // One connection after the other, evenly spread, so that each sends a HELLO every 45 s
        // (within the server's idle limit) without bursts.
        const int spacingMs = std::max(1, int(45000 / connections.size()));
        for (size_t next = 0;; next = (next + 1) % connections.size()) {
            pollfd wait{ask, POLLIN, 0};
            if (poll(&wait, 1, spacingMs) > 0) {
                char c = 0;
                if (read(ask, &c, 1) != 1) return;
                const std::string answered = std::to_string(renewAll()) + "\n";
                if (write(tell, answered.data(), answered.size()) < 0) return;
                continue;
            }
            hello(next);
        }
    }

    std::vector<Holder> holders_;
    int failed_ = 0;
};

// One client's turn: a POLL, then for a turn-based player with its turn open a TURN, for a
// real-time player now and then a LAUNCH from its strongest planet.
void act(SimClient& c, int port, Samples& samples) {
    httplib::Client http("127.0.0.1", port);
    http.set_connection_timeout(5);
    http.set_read_timeout(10);
    const auto post = [&](const std::string& verb, const std::string& body) -> std::optional<OnlineReply> {
        const auto start = Clock::now();
        const auto result = http.Post("/vandrel/v1", body, "text/plain");
        samples.add(verb, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!result || result->status != 200) {
            ++samples.errors;
            return std::nullopt;
        }
        auto reply = readOnlineReply(result->body, false);
        if (!reply || !reply.value->errorCode.empty()) {
            ++samples.errors;
            return std::nullopt;
        }
        return *reply.value;
    };
    const auto poll = post("POLL", pollRequest(c.ticket));
    if (!poll || poll->status != RoomStatus::Playing || !poll->board || !poll->roster.active) return;
    const GameState& board = *poll->board;
    std::vector<TurnOrder> orders;
    for (size_t i = 0; i < board.planets.size(); ++i)
        if (board.planets[i].owner == 1 && board.planets[i].ships >= 4)
            orders.push_back({int32_t(i), int32_t((i + 1) % board.planets.size()), board.planets[i].ships / 2});
    if (!c.live && !poll->ownFlag) {
        post("TURN", turnRequest(c.ticket, poll->matchNumber, poll->turnNumber, orders));
    } else if (c.live && !orders.empty() && std::rand() % 5 == 0) {
        c.launchSeq = std::max(c.launchSeq, poll->ackSequence) + 1;
        post("LAUNCH", launchRequest(c.ticket, poll->matchNumber, c.launchSeq, orders.front()));
    }
}

void BM_WorkshopLoad(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vandrel-load-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    test::WorkshopProcess server(folder / "data");
    std::vector<int> serverPids;
    int port = 0;
    std::vector<SimClient> clients;
    if (gProcesses == 0) {
        clients = makeRooms((folder / "data" / "workshop.sqlite3").string(), gClients, gTurnRooms);
        if (server.start()) {
            serverPids.push_back(server.pid());
            port = server.port();
        }
    } else {
        port = test::freeLoopbackPort();
        const std::string started = runCluster("start --processes " + std::to_string(gProcesses) + " --port " +
                                               std::to_string(port) + " --folder " + (folder / "cluster").string() +
                                               " --workshop " + VANDREL_WORKSHOP_BINARY);
        if (started.empty()) port = 0;
        const std::string pg = (folder / "cluster" / "pg").string();
        if (port) clients = makeRooms("postgresql://postgres@/vandrel?host=" + pg + "&port=" + firstLine(pg + "/port"),
                                      gClients, gTurnRooms);
        for (int n = 1; n <= gProcesses; ++n) {
            const std::string pid = firstLine(folder / "cluster" / ("workshop-" + std::to_string(n) + ".pid"));
            if (!pid.empty()) serverPids.push_back(std::stoi(pid));
        }
    }
    if (clients.empty() || port == 0) {
        state.SkipWithError("the server did not start");
        if (gProcesses) runCluster("stop " + (folder / "cluster").string());
        std::filesystem::remove_all(folder);
        return;
    }
    const auto serversCpu = [&] {
        double sum = 0;
        for (int pid : serverPids) sum += bench::cpuSecondsOf(pid);
        return sum;
    };
    Samples samples;
    std::unique_ptr<IdleConnections> idle;
    if (gIdle > 0 && gProcesses == 0) idle = std::make_unique<IdleConnections>(port, gIdle);
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpuBefore = serversCpu();
        const auto machineBefore = machineJiffies();
        for (size_t i = 0; i < clients.size(); ++i)
            clients[i].due = start + std::chrono::milliseconds(int64_t(i) * 1000 / int64_t(clients.size()));
        const auto end = start + std::chrono::seconds(gSeconds);
        const unsigned threads = std::max(8u, std::thread::hardware_concurrency() * 4);
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                for (;;) {
                    SimClient* next = nullptr;
                    for (size_t i = t; i < clients.size(); i += threads)
                        if (!next || clients[i].due < next->due) next = &clients[i];
                    if (!next || next->due >= end) return;
                    std::this_thread::sleep_until(next->due);
                    next->due += std::chrono::seconds(1);
                    act(*next, port, samples);
                }
            });
        }
        for (std::thread& w : workers) w.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double cpu = serversCpu() - cpuBefore;
        const auto machineAfter = machineJiffies();
        state.SetIterationTime(seconds);
        int64_t total = 0;
        for (auto& [verb, list] : samples.latencyMs) {
            std::sort(list.begin(), list.end());
            total += int64_t(list.size());
            state.counters[verb + "_p50_ms"] = list[list.size() / 2];
            state.counters[verb + "_p99_ms"] = list[std::min(list.size() - 1, list.size() * 99 / 100)];
            state.counters[verb + "_count"] = double(list.size());
        }
        state.counters["requests_per_s"] = double(total) / seconds;
        state.counters["errors"] = double(samples.errors.load());
        state.counters["server_cpu_share_of_one_core"] = cpu / seconds;
        state.counters["machine_busy_share"] =
            (machineAfter.first - machineBefore.first) / std::max(1.0, machineAfter.second - machineBefore.second);
        state.counters["processes"] = double(gProcesses);
        state.counters["clients"] = double(clients.size());
        if (idle) {
            state.counters["idle_connections"] = double(gIdle);
            state.counters["idle_failed_at_start"] = double(idle->failedAtStart());
            state.counters["idle_open_at_end"] = double(idle->renew());
            state.counters["server_rss_mib"] = statusKib(serverPids.front(), "VmRSS") / 1024;
            state.counters["server_peak_rss_mib"] = statusKib(serverPids.front(), "VmHWM") / 1024;
        }
    }
    idle.reset();
    if (gProcesses == 0) server.stop(SIGTERM);
    else runCluster("stop " + (folder / "cluster").string());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WorkshopLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (i + 1 < argc &&
            (flag == "--clients" || flag == "--seconds" || flag == "--turn-rooms" || flag == "--processes" ||
             flag == "--idle")) {
            const int value = std::max(flag == "--processes" || flag == "--idle" ? 0 : 1, std::atoi(argv[++i]));
            (flag == "--clients"      ? gClients
             : flag == "--seconds"    ? gSeconds
             : flag == "--turn-rooms" ? gTurnRooms
             : flag == "--idle"       ? gIdle
                                      : gProcesses) = value;
        } else {
            rest.push_back(argv[i]);
        }
    }
    gClients -= gClients % 2;
    // Every connection is a descriptor here and in the server, which inherits the limit.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const rlim_t wanted = rlim_t(gIdle + gClients) + 4096;
    if (limit.rlim_max < wanted) {
        const rlimit raised{wanted, wanted};
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
