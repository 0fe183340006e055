#include "tools/arena/arena_run.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "sim/random.h"

namespace vandrel {

MapSettings arenaMapSettings(const ArenaOptions& options, int32_t index) {
    Mt19937 rng(options.seed ^ (uint32_t(index) * 0x9E3779B9u));
    MapSettings settings;
    settings.seed = uint32_t(rng());
    settings.planetCount = uniformInt(rng, options.planets.lo, options.planets.hi);
    settings.crownCount = uniformInt(rng, options.crowns.lo, options.crowns.hi);
    settings.density = uniformInt(rng, options.density.lo, options.density.hi);
    settings.rivalCount = options.rivals;
    settings.mode = options.mode;
    settings.difficulty = Difficulty::Hard;
    return settings;
}

std::vector<ArenaMatchResult> runArena(const ArenaOptions& options) {
    std::vector<ArenaMatchResult> results(size_t(options.games));
    std::atomic<int32_t> next{0};
    const auto work = [&] {
        for (int32_t g = next++; g < options.games; g = next++)
            results[size_t(g)] =
                playArenaMatch(arenaMapSettings(options, g), options.levels, size_t(g) % options.levels.size(),
                               options.maxTurns);
    };
    const int32_t cores = int32_t(std::max(1u, std::thread::hardware_concurrency()));
    const int32_t threads = std::min(options.threads > 0 ? options.threads : cores, options.games);
    std::vector<std::thread> workers;
    for (int32_t i = 1; i < threads; ++i) workers.emplace_back(work);
    work();
    for (std::thread& t : workers) t.join();
    return results;
}

}  // namespace vandrel
