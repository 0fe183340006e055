/*
 * Brings up the server under load, seats the pilots on its database and takes everything down
 * again. ServerSide::start either forks one server or hands the work to the cluster script, then
 * records the port, the process ids and the database address. cpu() reads those ids, and
 * seatPilots opens the recorded database directly, without going through the port, so a successful
 * start has to come before both. stop() picks its way of ending things by whether a forked child
 * is held, and the destructor calls it too.
 */
#include "load_setup.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "../../tests/server/command_output.h"
#include "../../tests/server/workshop_process.h"
#include "bench_support.h"
#include "mapgen/map_spec.h"
#include "protocol/online_messages.h"
#include "server/service.h"

namespace vandrel::bench {

namespace {

using namespace std::chrono_literals;

// The rooms are made by this many database connections at once (on PostgreSQL one connection
// would take longer than a ticket lives).
constexpr int kMakers = 8;

// Pads to 32 lower-case hex digits, so 255 gives thirty zeros and then ff; 40 bytes hold the
// digits and the terminator.
std::string idText(int64_t n) {
    char text[40];
    std::snprintf(text, sizeof text, "%032llx", static_cast<unsigned long long>(n));
    return text;
}

// A missing or empty file gives an empty string; start() relies on this when it reads pid files.
std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Empty while the file does not exist, so start() can poll the log before the child has created
// it.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int64_t wallMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

// The output counts only when the script exits with 0; any other exit gives an empty string, which
// callers take as failure.
std::string ServerSide::cluster(const std::string& arguments) const {
    std::string out;
    return test::commandOutput(settings_.clusterScript + " " + arguments + " 2>&1", out) == 0 ? out : "";
}

std::string ServerSide::start(const ServerSideSettings& settings) {
    // Kept before anything is launched, because cluster(), stop() and onPostgres() read the copy.
    settings_ = settings;
    std::filesystem::create_directories(settings.folder);
    port_ = test::freeLoopbackPort();
    if (port_ == 0) return "no free port";
    // Set before the launch, so that stop() also cleans up after a start that fails halfway.
    started_ = true;
    if (settings.processes == 0) {
        const std::filesystem::path data = settings.folder / "data";
        std::filesystem::create_directories(data);
        const std::string log = (settings.folder / "workshop.log").string();
        std::vector<std::string> args = {settings.workshop, "--listen", "127.0.0.1:" + std::to_string(port_),
                                         "--data", data.string(), "--threads", "4"};
        // These pointers reach into the strings of args, which must stay unchanged until execv;
        // the list has to end in a null pointer.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        single_ = fork();
        if (single_ == 0) {
            // From here to _exit the child runs. Both output streams go to the log, where the
            // parent looks for the listening line.
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            execv(args[0].c_str(), argv.data());
            // Reached only if execv fails. _exit leaves without running the parent's exit handlers
            // or flushing its copied stdio buffers; the parent notices by the listening line never
            // appearing.
            _exit(127);
        }
        const std::string listening = "listening on http://127.0.0.1:" + std::to_string(port_) + "/";
        // Up to 100 waits of 100 ms, about 10 s. The log is read once more afterwards, as the loop
        // also ends when the tries run out.
        for (int i = 0; i < 100 && fileText(log).find(listening) == std::string::npos; ++i)
            std::this_thread::sleep_for(100ms);
        if (fileText(log).find(listening) == std::string::npos) return "the server did not start: " + fileText(log);
        workshops_ = {int(single_)};
        database_ = (data / "workshop.sqlite3").string();
        return {};
    }
    const std::filesystem::path folder = settings.folder / "cluster";
    const std::string started = cluster("start --processes " + std::to_string(settings.processes) + " --port " +
                                        std::to_string(port_) + " --folder " + folder.string() + " --workshop " +
                                        settings.workshop +
                                        (settings.threads > 0 ? " --threads " + std::to_string(settings.threads) : ""));
    // Catches a failed script as well, since cluster() then returns an empty string.
    if (started.find("address ") == std::string::npos) return "the cluster did not start";
    for (int n = 1; n <= settings.processes; ++n) {
        const std::string pid = firstLine(folder / ("workshop-" + std::to_string(n) + ".pid"));
        if (!pid.empty()) workshops_.push_back(std::stoi(pid));
    }
    // atoi turns an empty line into 0, which cpu() takes as no such process.
    databasePid_ = std::atoi(firstLine(folder / "pg" / "data" / "postmaster.pid").c_str());
    balancerPid_ = std::atoi(firstLine(folder / "haproxy.pid").c_str());
    const std::string pg = (folder / "pg").string();
    // The host is a folder, which libpq takes as the place of a Unix socket when the path is
    // absolute.
    database_ = "postgresql://postgres@/vandrel?host=" + pg + "&port=" + firstLine(pg + "/port");
    return {};
}

void ServerSide::stop() {
    if (!started_) return;
    // Cleared first, so a second call, such as the destructor's after an explicit stop, does
    // nothing.
    started_ = false;
    if (single_ > 0) {
        kill(single_, SIGTERM);
        int status = 0;
        // waitpid returns 0 while the child still runs and reaps it once it has ended. After about
        // 10 s without an end, the signal 0 below still finds the process and SIGKILL follows.
        for (int i = 0; i < 100 && waitpid(single_, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(100ms);
        if (kill(single_, 0) == 0) {
            kill(single_, SIGKILL);
            waitpid(single_, &status, 0);
        }
        single_ = -1;
    } else {
        cluster("stop " + (settings_.folder / "cluster").string());
    }
    // The error_code overload keeps a failed removal from throwing, which matters because the
    // destructor comes through here.
    std::error_code ignored;
    std::filesystem::remove_all(settings_.folder, ignored);
}

// On SQLite the other two ids stay 0, and the database's work is counted within the server's own
// process.
ServerCpu ServerSide::cpu() const {
    ServerCpu cpu;
    for (int pid : workshops_) cpu.workshops += treeCpuSeconds(pid);
    if (databasePid_) cpu.database = treeCpuSeconds(databasePid_);
    if (balancerPid_) cpu.balancer = treeCpuSeconds(balancerPid_);
    return cpu;
}

std::vector<LoadPilot> seatPilots(const ServerSide& server, int count, double turnShare, double lobbyShare,
                                  int64_t firstNumber) {
    // in pairs: [lobby pairs][turn-based pairs][live pairs]
    const int pairs = std::max(1, count / 2);
    // Rounded to the nearest pair and capped so that the shares never exceed the whole. With 100
    // pilots, a lobby share of 0.1 and a turn share of 0.25, 50 pairs split into 5 lobby, 13
    // turn-based and 32 live.
    const int lobbyPairs = std::min(pairs, int(double(pairs) * lobbyShare + 0.5));
    const int turnPairs = std::min(pairs - lobbyPairs, int(double(pairs) * turnShare + 0.5));
    std::vector<LoadPilot> pilots(size_t(pairs) * 2);
    for (size_t i = 0; i < pilots.size(); ++i) {
        const int pair = int(i / 2);
        pilots[i].ticket = idText(firstNumber + int64_t(i) + 1);
        // The offset of 2^40 keeps run ids apart from tickets as long as pilot numbers stay below
        // it. Calls on the same database need ranges of firstNumber that do not overlap.
        pilots[i].runId = idText((int64_t(1) << 40) + firstNumber + int64_t(i) + 1);
        pilots[i].role = pair < lobbyPairs               ? PilotRole::Lobby
                         : pair < lobbyPairs + turnPairs ? PilotRole::TurnMatch
                                                         : PilotRole::LiveMatch;
    }
    MapSettings map = defaultMapSettings();
    RoomSettings lobbyRoom;
    lobbyRoom.mapCode = MapSpec::fromSettings(map).code();
    // Atomic because all makers may set it; one failure is enough to discard the whole result.
    std::atomic<bool> failed{false};
    const int64_t now = wallMs();
    std::vector<std::thread> makers;
    // m is captured by value since the loop changes it; the rest is by reference, which holds
    // because the threads are joined before the function returns.
    for (int m = 0; m < kMakers; ++m)
        makers.emplace_back([&, m] {
            // Each maker has a Service of its own, and with it its own database connection.
            Service service;
            service.config.clockFromDatabase = server.onPostgres();
            if (!openStore(service.store, server.database()).empty()) {
                failed = true;
                return;
            }
            // Each room entry from an address of its own, as from players far apart.
            const auto ask = [&](size_t i, const std::string& request) {
                const int64_t n = firstNumber + int64_t(i);
                // The low 24 bits of the number fill the last three parts: 70000 gives
                // 10.1.17.112.
                const std::string address = "10." + std::to_string((n >> 16) & 255) + "." +
                                            std::to_string((n >> 8) & 255) + "." + std::to_string(n & 255);
                return handleRequest(service, request, address, now);
            };
            // Each maker seats its own pairs, the two of a pair one after the other, so that they meet.
            for (size_t pair = size_t(m); pair < size_t(pairs); pair += kMakers) {
                const size_t a = pair * 2, b = a + 1;
                if (pilots[a].role == PilotRole::Lobby) {
                    // The join needs the room code from this reply, so the two requests cannot be
                    // swapped, and a failed create skips the join.
                    const auto created = readOnlineReply(ask(a, createRequest(pilots[a].ticket, lobbyRoom, "")), true);
                    if (!created || !created.value->errorCode.empty()) failed = true;
                    else ask(b, joinRequest(pilots[b].ticket, created.value->roomCode, ""));
                    continue;
                }
                const bool live = pilots[a].role == PilotRole::LiveMatch;
                // A reply that does not start with OK marks the run as failed, but the maker still
                // goes on through its remaining pairs.
                for (size_t k : {a, b})
                    if (ask(k, quickRequest(pilots[k].ticket, live)).rfind("OK", 0) != 0) failed = true;
            }
            closeStore(service.store);
        });
    for (std::thread& t : makers) t.join();
    return failed ? std::vector<LoadPilot>() : pilots;
}

}  // namespace vandrel::bench
