/*
 * Measures start-up as a chain of phases: each mark logs the time since the mark before it and
 * then becomes the starting point of the next phase. All marks share one clock object, which
 * startStartupClock must set up first, since it alone switches logging on. Frame marks go through
 * the same path and stop after the second frame.
 */
#include "app/startup_phases.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/startup_log.h"

namespace vandrel {

namespace {

using Clock = std::chrono::steady_clock;

struct StartupClock {
    bool on = false;
    Clock::time_point start;
    Clock::time_point last;
    double lastCpuMs = 0;
    int frame = 1;  // the frame being drawn
};

StartupClock& startupClock() {
    static StartupClock clock;
    return clock;
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The processor time this thread has used: a phase that took much longer than this waited
// (for the X server, a lock or another thread).
double threadCpuMilliseconds() {
    timespec used {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return double(used.tv_sec) * 1e3 + double(used.tv_nsec) / 1e6;
}

}  // namespace

void startStartupClock() {
    StartupClock& clock = startupClock();
    clock.on = std::getenv("VANDREL_TEST_STARTUP_TIMES") != nullptr;
    // Both points start equal, so the first phase counts from the entry point.
    clock.start = clock.last = Clock::now();
    clock.lastCpuMs = threadCpuMilliseconds();
}

void markStartupPhase(const char* name) {
    StartupClock& clock = startupClock();
    if (!clock.on) return;
    const Clock::time_point now = Clock::now();
    const double cpuMs = threadCpuMilliseconds();
    char line[200];
    std::snprintf(line, sizeof line, "Start-up phase %s: %.2f ms (at %.2f ms, main thread busy %.2f ms)", name,
                  millisecondsBetween(clock.last, now), millisecondsBetween(clock.start, now), cpuMs - clock.lastCpuMs);
    logLine(line);
    // The wall time and the processor time move on together; otherwise the next phase's busy time
    // would cover a different span than its length.
    clock.last = now;
    clock.lastCpuMs = cpuMs;
}

namespace {

constexpr int kTimedFrames = 2;

void markFrame(const char* step) {
    const int frame = startupClock().frame;
    if (frame > kTimedFrames) return;
    char name[32];
    std::snprintf(name, sizeof name, "frame %d %s", frame, step);
    markStartupPhase(name);
}

}  // namespace

void markFrameDrawn() { markFrame("drawn"); }

void markFrameShown() {
    markFrame("shown");
    int& frame = startupClock().frame;
    // Counts 1, 2, 3 and then stays at 3, which is past kTimedFrames, so markFrame returns at once
    // for the rest of the run.
    if (frame <= kTimedFrames) ++frame;
}

}  // namespace vandrel
