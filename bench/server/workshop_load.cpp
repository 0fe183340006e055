// The workshop server under the game's own load, open loop: simulated pilots send what the game
// sends on its schedule (load_pilots.h), and latency counts from when a request was due.
//   bench-workshop-load [--processes LIST] [--rate R | --search] [options]
// --processes LIST   setups to measure, comma-separated: 0 is one server on its SQLite file,
//                    P > 0 is P servers on a throwaway PostgreSQL behind haproxy (default 0)
// --rate R           one run offering R requests a second; prints its figures
// --search           (the default) the capacity of each setup: the highest offered rate at
//                    which POLL p99 stays under --p99-ms with no failed request, found by
//                    raising the rate by half while runs pass and then halving the gap between
//                    the last pass and the first failure; ends with the capacity table
// --from R           the first rate of a search (default 4000)
// --seconds S        the measured window of a run (default 10), after --warm-up S (default 2)
// --p99-ms M         the search's POLL p99 limit (default 50)
// --turn-share F, --lobby-share F   the pilots in turn-based matches and in private rooms'
//                    lobbies (defaults 0.05 each; the rest play real-time matches)
// --client-threads T the client's epoll threads (default 4)
// --threads T        on PostgreSQL each server's worker threads and database connections
//                    (default: the cluster script's)
// --workshop PROGRAM, --cluster-script SCRIPT   another server build and its cluster script
//                    (for example an older one, to compare)
// --idle I           with --rate on SQLite: I more connections held besides, idle but for a
//                    HELLO every 45 s; reports how many are open at the end and the server's memory
// --label TEXT       names the run in the table
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "idle_connections.h"
#include "load_pilots.h"
#include "load_setup.h"

namespace {

using namespace vandrel;
using namespace vandrel::bench;

struct Options {
    std::vector<int> setups{0};
    double rate = 0;  // 0: search
    double from = 4000;
    int seconds = 10, warmUp = 2, clientThreads = 4, idle = 0, threads = 0;
    double p99Ms = 50, turnShare = 0.05, lobbyShare = 0.05;
    std::string workshop = VANDREL_WORKSHOP_BINARY;
    std::string clusterScript = std::string(VANDREL_SCRIPTS_DIR) + "/workshop-cluster.sh";
    std::string label = "this build";
};

// One run's figures, with the server side's CPU over its window.
struct RunFigures {
    double offeredRate = 0;
    LoadFigures load;
    ServerCpu cpu;
    double machineBusy = 0;  // share of every core of the machine, all processes
    std::string loadAverage;
    int pilots = 0;
    bool passed(double p99Ms) const {
        const auto poll = load.verbs.find("POLL");
        return load.failed == 0 && load.connectFailures == 0 && poll != load.verbs.end() && poll->second.p99Ms < p99Ms;
    }
    double pollP99() const {
        const auto poll = load.verbs.find("POLL");
        return poll == load.verbs.end() ? 0 : poll->second.p99Ms;
    }
    // CPU seconds per 1,000 answered requests.
    double per1000(double seconds) const { return seconds * 1000.0 / double(std::max<int64_t>(1, load.succeeded)); }
};

std::string setupName(int processes) {
    return processes == 0 ? "SQLite x1" : "PostgreSQL x" + std::to_string(processes);
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Busy and total jiffies of the whole machine.
std::pair<double, double> machineJiffies() {
    std::ifstream in("/proc/stat");
    std::string cpu;
    in >> cpu;
    // The first eight columns run from user to steal. The guest columns after them are left out
    // because user time already contains them. Columns 3 and 4 are idle and iowait.
    double total = 0, idle = 0, v = 0;
    for (int i = 0; i < 8 && in >> v; ++i) {
        total += v;
        if (i == 3 || i == 4) idle += v;
    }
    return {total - idle, total};
}

double averageRate(const Options& o) {
    const double lobby = o.lobbyShare, turn = o.turnShare, live = std::max(0.0, 1.0 - lobby - turn);
    return live * offeredRateOf(PilotRole::LiveMatch) + turn * offeredRateOf(PilotRole::TurnMatch) +
           lobby * offeredRateOf(PilotRole::Lobby);
}

class Bench {
public:
    explicit Bench(const Options& options) : options_(options) {}

    std::string start(int processes) {
        ServerSideSettings s;
        s.processes = processes;
        s.workshop = options_.workshop;
        s.clusterScript = options_.clusterScript;
        s.threads = options_.threads;
        s.folder = std::filesystem::temp_directory_path() / ("vandrel-load-" + std::to_string(getpid()));
        std::filesystem::remove_all(s.folder);
        server_ = std::make_unique<ServerSide>();
        return server_->start(s);
    }
    void stop() { server_.reset(); }
    ServerSide& server() { return *server_; }

    // One run at the offered rate, on fresh pilots in fresh rooms.
    std::optional<RunFigures> run(double rate) {
        RunFigures f;
        f.offeredRate = rate;
        f.pilots = std::max(2, int(std::ceil(rate / averageRate(options_))));
        LoadSettings load;
        load.port = server_->port();
        load.pilots = seatPilots(*server_, f.pilots, options_.turnShare, options_.lobbyShare, nextNumber_);
        nextNumber_ += f.pilots + 2;
        if (load.pilots.empty()) return std::nullopt;
        load.warmUp = std::chrono::seconds(options_.warmUp);
        load.measured = std::chrono::seconds(options_.seconds);
        load.threads = options_.clientThreads;
        load.seed = uint32_t(nextNumber_);
        ServerCpu before;
        std::pair<double, double> machineBefore;
        load.windowOpens = [&] {
            before = server_->cpu();
            machineBefore = machineJiffies();
            f.loadAverage = loadAverage();
        };
        load.windowCloses = [&] {
            const ServerCpu after = server_->cpu();
            const auto machineAfter = machineJiffies();
            f.cpu = {after.workshops - before.workshops, after.database - before.database,
                     after.balancer - before.balancer};
            f.machineBusy = (machineAfter.first - machineBefore.first) /
                            std::max(1.0, machineAfter.second - machineBefore.second);
        };
        f.load = runLoad(load);
        return f;
    }

private:
    const Options& options_;
    std::unique_ptr<ServerSide> server_;
    int64_t nextNumber_ = 0;
};

void printRun(const std::string& setup, const RunFigures& f, double p99Ms) {
    const LoadFigures& l = f.load;
    std::printf("%-15s offered %7.0f/s (%5d pilots)  answered %7.0f/s  failed %lld  POLL p50 %.1f p99 %.1f ms  %s\n",
                setup.c_str(), double(l.offered) / l.seconds, f.pilots, double(l.succeeded) / l.seconds,
                static_cast<long long>(l.failed), l.verbs.count("POLL") ? l.verbs.at("POLL").p50Ms : 0.0, f.pollP99(),
                f.passed(p99Ms) ? "pass" : "FAIL");
    std::printf("                CPU s/1000 req: workshop %.3f database %.3f haproxy %.3f; machine busy %.0f%%; "
                "client %.2f cores (busiest thread %.0f%%), lag p99 %.2f ms max %.1f ms; load average %s\n",
                f.per1000(f.cpu.workshops), f.per1000(f.cpu.database), f.per1000(f.cpu.balancer), f.machineBusy * 100,
                l.clientCores, l.busiestThreadCore * 100, l.lagP99Ms, l.lagMaxMs, f.loadAverage.c_str());
    for (const auto& [verb, v] : l.verbs)
        std::printf("                %-6s %7lld  p50 %7.1f  p99 %7.1f  max %7.1f ms\n", verb.c_str(),
                    static_cast<long long>(v.count), v.p50Ms, v.p99Ms, v.maxMs);
    for (const auto& [kind, count] : l.failures)
        std::printf("                failed: %s x%lld\n", kind.c_str(), static_cast<long long>(count));
    if (l.connectFailures) std::printf("                connections that failed to open: %d\n", l.connectFailures);
    std::fflush(stdout);
}

// The highest passing rate: up by half while runs pass, then halving the gap to the first failure.
std::optional<RunFigures> searchCapacity(Bench& bench, const Options& o, const std::string& setup) {
    std::optional<RunFigures> best;
    double low = 0, high = 0, rate = o.from;
    for (int runs = 0; runs < 20; ++runs) {
        const auto f = bench.run(rate);
        if (!f) {
            std::printf("%s: the pilots could not be seated\n", setup.c_str());
            return best;
        }
        printRun(setup, *f, o.p99Ms);
        if (f->passed(o.p99Ms)) {
            low = rate;
            best = f;
        } else {
            high = rate;
            // let the servers work off what was left queued
            std::this_thread::sleep_for(std::chrono::seconds(3));
        }
        if (high == 0) rate *= 1.5;
        else if (low == 0) rate /= 2;
        else rate = (low + high) / 2;
        if (high > 0 && low > 0 && high / low < 1.06) break;
        if (rate < 100) break;
    }
    return best;
}

std::string figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

void printTable(const Options& o, const std::vector<std::pair<std::string, std::optional<RunFigures>>>& rows) {
    std::printf("\nCapacity (%s): the highest offered rate with POLL p99 < %.0f ms and no failed request, %d s runs\n",
                o.label.c_str(), o.p99Ms, o.seconds);
    std::printf("| setup | req/s | POLL p99 ms | CPU s per 1,000 requests: workshop | database | haproxy | all | "
                "database CPU ms per request | client cores | load average |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
    for (const auto& [setup, f] : rows) {
        if (!f) {
            std::printf("| %s | none passed | | | | | | | | |\n", setup.c_str());
            continue;
        }
        const double rate = double(f->load.succeeded) / f->load.seconds;
        // on SQLite the database works inside the server's process, and nothing balances
        const bool sqlite = f->cpu.database == 0 && f->cpu.balancer == 0;
        const std::string database = sqlite ? "(in workshop)" : figure(f->per1000(f->cpu.database));
        std::printf("| %s | %.0f | %.1f | %.3f | %s | %s | %.3f | %s | %.2f | %s |\n", setup.c_str(), rate, f->pollP99(),
                    f->per1000(f->cpu.workshops), database.c_str(),
                    sqlite ? "-" : figure(f->per1000(f->cpu.balancer)).c_str(), f->per1000(f->cpu.total()),
                    database.c_str(), f->load.clientCores, f->loadAverage.c_str());
    }
    std::fflush(stdout);
}

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--search") {
            o.rate = 0;
            continue;
        }
        if (i + 1 >= argc) return std::nullopt;
        const std::string value = argv[++i];
        if (flag == "--processes") {
            o.setups.clear();
            std::stringstream list(value);
            for (std::string item; std::getline(list, item, ',');) o.setups.push_back(std::max(0, std::atoi(item.c_str())));
        } else if (flag == "--rate") o.rate = std::atof(value.c_str());
        else if (flag == "--from") o.from = std::max(100.0, std::atof(value.c_str()));
        else if (flag == "--seconds") o.seconds = std::max(1, std::atoi(value.c_str()));
        else if (flag == "--warm-up") o.warmUp = std::max(0, std::atoi(value.c_str()));
        else if (flag == "--p99-ms") o.p99Ms = std::atof(value.c_str());
        else if (flag == "--turn-share") o.turnShare = std::clamp(std::atof(value.c_str()), 0.0, 1.0);
        else if (flag == "--lobby-share") o.lobbyShare = std::clamp(std::atof(value.c_str()), 0.0, 1.0);
        else if (flag == "--client-threads") o.clientThreads = std::max(1, std::atoi(value.c_str()));
        else if (flag == "--threads") o.threads = std::max(0, std::atoi(value.c_str()));
        else if (flag == "--workshop") o.workshop = value;
        else if (flag == "--cluster-script") o.clusterScript = value;
        else if (flag == "--idle") o.idle = std::max(0, std::atoi(value.c_str()));
        else if (flag == "--label") o.label = value;
        else return std::nullopt;
    }
    if (o.setups.empty()) o.setups = {0};
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "bench-workshop-load: unknown or incomplete option (see the top of workshop_load.cpp)\n");
        return 2;
    }
    const Options& o = *options;
    // Every connection is a descriptor here and in the servers, which inherit the limit.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    std::printf("%s: %s, %d s runs after %d s of warm-up; load average %s; %u cores\n", o.label.c_str(),
                o.rate > 0 ? "one rate" : "capacity search", o.seconds, o.warmUp, loadAverage().c_str(),
                std::thread::hardware_concurrency());
    std::vector<std::pair<std::string, std::optional<RunFigures>>> rows;
    for (int processes : o.setups) {
        const std::string setup = setupName(processes);
        Bench bench(o);
        if (const std::string failed = bench.start(processes); !failed.empty()) {
            std::printf("%s: %s\n", setup.c_str(), failed.c_str());
            rows.emplace_back(setup, std::nullopt);
            continue;
        }
        if (o.rate > 0) {
            std::unique_ptr<IdleConnections> idle;
            if (o.idle > 0 && processes == 0) idle = std::make_unique<IdleConnections>(bench.server().port(), o.idle);
            const auto f = bench.run(o.rate);
            if (f) printRun(setup, *f, o.p99Ms);
            else std::printf("%s: the pilots could not be seated\n", setup.c_str());
            if (idle) {
                const int pid = bench.server().workshopPids().front();
                std::printf("idle connections %d: failed at start %d, open at the end %d; server memory %.0f MiB "
                            "(peak %.0f MiB)\n",
                            o.idle, idle->failedAtStart(), idle->renew(), statusKib(pid, "VmRSS") / 1024,
                            statusKib(pid, "VmHWM") / 1024);
            }
            rows.emplace_back(setup, f);
        } else {
            rows.emplace_back(setup, searchCapacity(bench, o, setup));
        }
        bench.stop();
    }
    if (o.rate == 0) printTable(o, rows);
    return 0;
}
