// Start-up of the real game, from exec to the "First game frame displayed." line on its standard
// output. The benchmark starts one virtual X display (Xvfb) of its own and launches the game on
// it again and again, each time with a fresh data folder, home and runtime folder in a
// temporary place, in local workshop mode (loopback only).
//
// Under Xvfb the graphics library is Mesa's software renderer, which compiles its shaders on
// first use and keeps them in a disk cache under XDG_CACHE_HOME. A player's machine has that
// cache from the second launch on, so the main figures share one cache folder, filled by
// launches before the timed ones; the cold figure gives every launch an empty one.
//
// VANDREL_BENCH_GAME=PATH measures another build of the game; VANDREL_BENCH_SCREEN=WxH sets the
// display's size (1920x1080 unless told). With VANDREL_BENCH_OTHER_GAME=PATH (for instance a
// build of an older commit), BM_StartupAgainstOtherGame alternates launches of the two, so a
// busy machine slows both alike, and reports the other's median and the median of the pairs'
// differences beside this game's time. Xvfb runs on every core; the game keeps the
// benchmark's own affinity (run the benchmark under taskset to pin it).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLineTimeoutMs = 30'000;

std::string envOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

// Reads whole lines from a pipe, waiting at most until the deadline for each.
class LineReader {
public:
    explicit LineReader(int fd) : fd(fd) {}

    std::optional<std::string> next(Clock::time_point deadline) {
        while (true) {
            const size_t end = buffer.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer.substr(0, end);
                buffer.erase(0, end + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd entry{fd, POLLIN, 0};
            if (poll(&entry, 1, int(left)) <= 0) continue;
            char chunk[4096];
            const ssize_t got = read(fd, chunk, sizeof chunk);
            if (got == 0) return std::nullopt;
            if (got > 0) buffer.append(chunk, size_t(got));
        }
    }

private:
    int fd;
    std::string buffer;
};

void allowEveryCore() {
    cpu_set_t all;
    CPU_ZERO(&all);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) CPU_SET(cpu, &all);
    sched_setaffinity(0, sizeof all, &all);
}

// One Xvfb for the whole run, on a display number it chooses itself.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        const std::string screen = envOr("VANDREL_BENCH_SCREEN", "1920x1080") + "x24";
        pid = fork();
        if (pid == 0) {
            allowEveryCore();
            dup2(fds[1], 3);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        LineReader reader(fds[0]);
        const std::optional<std::string> number = reader.next(Clock::now() + std::chrono::seconds(10));
        close(fds[0]);
        if (!number) throw std::runtime_error("Xvfb gave no display number");
        name = ":" + *number;
    }
    ~VirtualDisplay() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    std::string name;

private:
    pid_t pid = -1;
};

VirtualDisplay& display() {
    static VirtualDisplay shared;
    return shared;
}

// A temporary folder, removed with everything in it when it goes out of scope.
struct TemporaryFolder {
    std::filesystem::path path;
    explicit TemporaryFolder(const char* prefix) {
        std::string name = std::string("/tmp/") + prefix + "-XXXXXX";
        if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp");
        path = name;
    }
    ~TemporaryFolder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

struct Launch {
    double seconds = 0;                    // exec to the first frame's line
    std::map<std::string, double> phases;  // phase name to milliseconds, with the timing switch
    std::map<std::string, double> endsAt;  // phase name to when it ended, counted from the entry point
};

constexpr const char* kFirstShown = "frame_1_shown";
constexpr const char* kSecondShown = "frame_2_shown";

// "Start-up phase NAME: 12.34 ms (at 56.78 ms, main thread busy 9.87 ms)"
void readPhase(const std::string& line, Launch& launch) {
    static const std::string prefix = "Start-up phase ";
    if (line.rfind(prefix, 0) != 0) return;
    const size_t colon = line.find(": ", prefix.size());
    if (colon == std::string::npos) return;
    double took = 0, at = 0;
    if (std::sscanf(line.c_str() + colon + 2, "%lf ms (at %lf ms", &took, &at) != 2) return;
    std::string name = line.substr(prefix.size(), colon - prefix.size());
    for (char& c : name)
        if (c == ' ') c = '_';
    launch.phases[name] = took;
    launch.endsAt[name] = at;
}

void stopGame(pid_t pid, int output) {
    kill(pid, SIGTERM);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    LineReader rest(output);
    while (rest.next(deadline)) {
    }
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(1000);
    }
}

// A program to launch, the argument it is given if any, and the line it prints once its first
// frame is on the screen.
struct Program {
    std::string path;
    std::string readyLine;
    std::string argument;
};

Program game() { return {envOr("VANDREL_BENCH_GAME", VANDREL_GAME_PROGRAM), "First game frame displayed.", ""}; }
Program bareWindow(const char* argument = "") { return {VANDREL_BARE_WINDOW_PROGRAM, "First frame displayed.", argument}; }

// The shader cache shared by the warm launches, filled by two launches of the game before the
// first timed one.
std::filesystem::path warmCache();

Launch launchOnce(const Program& program, bool timePhases, bool warm) {
    const TemporaryFolder folder("vandrel-startup-bench");
    const std::filesystem::path& work = folder.path;
    for (const char* sub : {"data", "home", "run"}) std::filesystem::create_directory(work / sub);
    chmod((work / "run").c_str(), 0700);

    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("VANDREL_", 0) == 0 || entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("XDG_", 0) == 0 ||
            entry.rfind("HOME=", 0) == 0 || entry.rfind("LOCALAPPDATA=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("DISPLAY=" + display().name);
    env.push_back("LOCALAPPDATA=" + (work / "data").string());
    env.push_back("HOME=" + (work / "home").string());
    env.push_back("XDG_CACHE_HOME=" + (warm ? warmCache() : work / "home" / ".cache").string());
    env.push_back("XDG_DATA_HOME=" + (work / "home" / ".local" / "share").string());
    env.push_back("XDG_RUNTIME_DIR=" + (work / "run").string());
    env.push_back("VANDREL_LOCAL_WORKSHOP=1");
    if (timePhases) env.push_back("VANDREL_TEST_STARTUP_TIMES=1");
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 2);
        char* argv[] = {const_cast<char*>(program.path.c_str()),
                        program.argument.empty() ? nullptr : const_cast<char*>(program.argument.c_str()), nullptr};
        execve(program.path.c_str(), argv, envp.data());
        _exit(127);
    }
    close(fds[1]);

    Launch launch;
    LineReader reader(fds[0]);
    const Clock::time_point deadline = start + std::chrono::milliseconds(kLineTimeoutMs);
    bool shown = false;
    while (std::optional<std::string> line = reader.next(deadline)) {
        if (*line == program.readyLine) {
            launch.seconds = std::chrono::duration<double>(Clock::now() - start).count();
            shown = true;
            break;
        }
        readPhase(*line, launch);
    }
    // The second frame, the first at the window's final size, comes after the line.
    while (shown && timePhases && !launch.endsAt.count(kSecondShown)) {
        const std::optional<std::string> line = reader.next(deadline);
        if (!line) break;
        readPhase(*line, launch);
    }
    stopGame(pid, fds[0]);
    close(fds[0]);
    if (!shown) throw std::runtime_error(program.path + " showed no first frame");
    return launch;
}

std::filesystem::path warmCache() {
    static const TemporaryFolder folder("vandrel-startup-cache");
    static bool filled = false;
    if (!filled) {
        filled = true;
        for (int i = 0; i < 2; ++i) launchOnce(game(), false, true);
    }
    return folder.path;
}

void startUp(benchmark::State& state, const Program& program, bool timePhases, bool warm) {
    std::map<std::string, double> phaseSums;
    double beforeEntrySum = 0, secondShownSum = 0;
    try {
        display();
        for (auto _ : state) {
            const Launch launch = launchOnce(program, timePhases, warm);
            state.SetIterationTime(launch.seconds);
            for (const auto& [name, ms] : launch.phases) phaseSums[name] += ms;
            if (!timePhases) continue;
            if (!launch.endsAt.count(kFirstShown) || !launch.endsAt.count(kSecondShown))
                throw std::runtime_error("the phase lines of the first two frames are missing");
            const double beforeEntry = launch.seconds * 1000 - launch.endsAt.at(kFirstShown);
            beforeEntrySum += beforeEntry;
            secondShownSum += beforeEntry + launch.endsAt.at(kSecondShown);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    if (!timePhases) return;
    const double n = double(state.iterations());
    for (const auto& [name, sum] : phaseSums) state.counters[name] = sum / n;
    // Exec, loading and static set-up before the entry point, plus reading the line.
    state.counters["before_entry"] = beforeEntrySum / n;
    // From exec to the first frame at the window's final size.
    state.counters["frame_2_shown_from_exec"] = secondShownSum / n;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_StartupAgainstOtherGame(benchmark::State& state) {
    const std::string other = envOr("VANDREL_BENCH_OTHER_GAME", "");
    if (other.empty()) {
        state.SkipWithError("VANDREL_BENCH_OTHER_GAME names no game to compare with");
        return;
    }
    std::vector<double> othersMs, differencesMs;
    try {
        display();
        for (auto _ : state) {
            const double otherMs = launchOnce({other, game().readyLine, ""}, false, true).seconds * 1000;
            const Launch launch = launchOnce(game(), false, true);
            state.SetIterationTime(launch.seconds);
            othersMs.push_back(otherMs);
            differencesMs.push_back(launch.seconds * 1000 - otherMs);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    state.counters["other_game_median_ms"] = median(othersMs);
    state.counters["this_minus_other_median_ms"] = median(differencesMs);
}

void BM_StartupToFirstFrame(benchmark::State& state) { startUp(state, game(), false, true); }
// The same launch with the phase timing switch: the counters are milliseconds per phase.
void BM_StartupPhases(benchmark::State& state) { startUp(state, game(), true, true); }
// Every launch with an empty shader cache, as the very first launch on a machine.
void BM_StartupColdShaderCache(benchmark::State& state) { startUp(state, game(), true, false); }
// The same window and one empty frame without the game: the platform's and driver's share.
void BM_BareWindowToFirstFrame(benchmark::State& state) { startUp(state, bareWindow(), false, true); }
// The bare window's phases, beside the game's: its window, its window state and its two frames.
void BM_BareWindowPhases(benchmark::State& state) { startUp(state, bareWindow(), true, true); }
// The bare window without the multisampling request: what 4x multisampling costs the platform and
// the driver (on Mesa's software renderer, machine code made at the context's creation and
// buffers four times the size).
void BM_BareWindowWithoutMultisampling(benchmark::State& state) {
    startUp(state, bareWindow("--no-multisampling"), true, true);
}

BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupPhases)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupColdShaderCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareWindowToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BareWindowPhases)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BareWindowWithoutMultisampling)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartupAgainstOtherGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
