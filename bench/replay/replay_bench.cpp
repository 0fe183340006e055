// Opening a long replay, seeking in it and building its ships timeline. The replay is a
// 30-minute real-time match on 60 planets with 16 fields, seat 1 and 5 rivals all sending
// fleets, recorded exactly as a match records itself and saved to a temporary folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "heavy_state.h"
#include "replay/replay_file.h"
#include "replay/replay_restore.h"
#include "replay/ships_timeline.h"
#include "sim/random.h"

using namespace vandrel;

namespace {

constexpr int64_t kThirtyMinutes = 30 * 60 * 10;

void sendFrom(Mt19937& rng, GameState& state, int32_t seat) {
    std::vector<uint64_t> own;
    for (uint64_t i = 0; i < state.planets.size(); ++i)
        if (state.planets[i].owner == seat && state.planets[i].ships >= 4) own.push_back(i);
    if (own.empty()) return;
    const uint64_t source = own[size_t(uniformInt(rng, 0, int32_t(own.size()) - 1))];
    const uint64_t target = uint64_t(uniformInt(rng, 0, int32_t(state.planets.size()) - 1));
    state.launch(seat, source, target, uniformInt(rng, 1, state.planets[source].ships / 3));
}

ReplayRecorder thirtyMinuteRecording() {
    bench::BusyShape shape;
    shape.seed = 20261221u;
    shape.fleets = 0;  // the opening position, before any fleet flies
    shape.rivalPeriod = 1;
    GameState state = bench::busyState(shape, Difficulty::Medium);
    // The script plays every seat, so the match runs its full length even after seat 1 is gone.
    state.remote = true;
    Mt19937 rng(shape.seed);
    ReplayRecorder recorder;
    recordFrame(recorder, state);
    std::vector<Impact> impacts;
    while (state.tick < kThirtyMinutes && !state.gameOver) {
        impacts.clear();
        state.stepTick(impacts);
        // The rivals act inside the tick, every 25 ticks at Medium.
        if (state.tick % 25 == 0)
            for (int32_t seat = 2; seat <= 6; ++seat) sendFrom(rng, state, seat);
        recordTick(recorder, state, impacts);
        if (uniformInt(rng, 0, 29) == 0) {
            sendFrom(rng, state, 1);
            recordFrame(recorder, state);
        }
    }
    return recorder;
}

struct SavedReplay {
    std::filesystem::path folder;
    ReplayHeader header;
    uintmax_t bytes = 0;
};

const SavedReplay& savedReplay() {
    static const SavedReplay saved = [] {
        SavedReplay s;
        s.folder = std::filesystem::temp_directory_path() / ("bench-replay-" + std::to_string(::getpid()));
        std::filesystem::remove_all(s.folder);
        const ReplayRecorder recorder = thirtyMinuteRecording();
        if (!saveReplay(recorder, s.folder, "Thirty minutes", "Custom Game / Medium", false)) std::abort();
        s.header = listReplays(s.folder)->front();
        s.bytes = std::filesystem::file_size(s.header.path);
        if (!std::getenv("VANDREL_BENCH_KEEP")) std::atexit([] { std::filesystem::remove_all(savedReplay().folder); });
        return s;
    }();
    return saved;
}

void reportShape(benchmark::State& state, const LoadedReplay& replay) {
    state.counters["file_bytes"] = double(savedReplay().bytes);
    state.counters["frames"] = double(replay.frames.size());
    state.counters["landings"] = double(replay.impacts.size());
    state.counters["last_tick"] = double(replay.frames.back().tick);
}

// What opening does: load and check the file, then restore its first tick.
void BM_OpenThirtyMinuteReplay(benchmark::State& state) {
    const SavedReplay& saved = savedReplay();
    std::optional<LoadedReplay> loaded;
    for (auto _ : state) {
        loaded = loadReplay(saved.header.path);
        GameState display;
        int32_t cached = -1;
        restoreTick(loaded->frames, MatchMode::RealTime, saved.header.firstTick, display, cached);
        benchmark::DoNotOptimize(display.tick);
    }
    reportShape(state, *loaded);
}
BENCHMARK(BM_OpenThirtyMinuteReplay)->Unit(benchmark::kMillisecond);

// A jump to a random tick: its frame is read again and run forward to the tick.
void BM_SeekRandomTick(benchmark::State& state) {
    const SavedReplay& saved = savedReplay();
    const LoadedReplay loaded = *loadReplay(saved.header.path);
    Mt19937 rng(7);
    GameState display;
    for (auto _ : state) {
        int32_t cached = -1;
        const int64_t tick = uniformInt(rng, 0, int32_t(saved.header.lastTick));
        restoreTick(loaded.frames, MatchMode::RealTime, tick, display, cached);
        recentImpacts(loaded.impacts, double(tick));
        benchmark::DoNotOptimize(display.tick);
    }
    reportShape(state, loaded);
}
BENCHMARK(BM_SeekRandomTick)->Unit(benchmark::kMicrosecond);

// The shares of the timeline strip, one column per two canvas units of its width.
void BM_TimelineStrip(benchmark::State& state) {
    const SavedReplay& saved = savedReplay();
    const LoadedReplay loaded = *loadReplay(saved.header.path);
    for (auto _ : state) {
        const auto shares = timelineShares(loaded.ships, saved.header.firstTick, saved.header.lastTick, 462);
        benchmark::DoNotOptimize(shares.data());
    }
    reportShape(state, loaded);
}
BENCHMARK(BM_TimelineStrip)->Unit(benchmark::kMicrosecond);

}  // namespace
