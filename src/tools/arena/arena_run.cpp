/*
 * Runs many matches in parallel and collects their results by index. onWorkers hands out job
 * numbers from a shared counter, and each job writes only its own slot of a vector sized
 * beforehand, so no lock is needed and the order of finishing does not matter. The random map
 * settings of a game come from the seed and its index, never from the thread that plays it.
 */
#include "tools/arena/arena_run.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "sim/random.h"

namespace vandrel {

MapSettings arenaMapSettings(const ArenaOptions& options, int32_t index) {
    // The multiplier is odd, so in 32-bit wrapping arithmetic different indexes give different
    // products, and game 0 uses the run's seed unchanged. The draws below share one generator:
    // reordering them changes the maps a seed gives.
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

namespace {

// job(i) for every i in [0, count) on the option's thread count; results go by index.
template <class Job>
void onWorkers(int32_t count, int32_t threadOption, const Job& job) {
    // Each next++ is atomic, so an index goes to exactly one thread. Jobs run at the same time and
    // must not write to anything they share.
    std::atomic<int32_t> next{0};
    const auto work = [&] {
        for (int32_t i = next++; i < count; i = next++) job(i);
    };
    // hardware_concurrency may return 0 when the count is unknown.
    const int32_t cores = int32_t(std::max(1u, std::thread::hardware_concurrency()));
    const int32_t threads = std::min(threadOption > 0 ? threadOption : cores, count);
    std::vector<std::thread> workers;
    // Starts at 1 because the calling thread works too. With a count of 0 no thread starts and
    // work() returns at once.
    for (int32_t i = 1; i < threads; ++i) workers.emplace_back(work);
    work();
    // The workers hold references to next and job, so they must end before this function returns.
    for (std::thread& t : workers) t.join();
}

}  // namespace

std::vector<ArenaMatchResult> runArena(const ArenaOptions& options) {
    std::vector<ArenaMatchResult> results(size_t(options.games));
    onWorkers(options.games, options.threads, [&](int32_t g) {
        // The third argument cycles through the levels by game: with 3 levels, games 0 to 4 pass
        // 0, 1, 2, 0, 1. The level list must not be empty.
        results[size_t(g)] = playArenaMatch(arenaMapSettings(options, g), options.levels,
                                            size_t(g) % options.levels.size(), options.maxTurns);
    });
    return results;
}

std::vector<CampaignLevelResult> runCampaignLevels(const ArenaOptions& options) {
    std::vector<CampaignLevelResult> results(options.campaign.size());
    onWorkers(int32_t(results.size()), options.threads, [&](int32_t i) {
        const LevelKey key = options.campaign[size_t(i)];
        GameState state = levelState(key, options.levels.at(1));
        // Seat 1 is the player, every other seat a rival.
        std::vector<Difficulty> seats(size_t(state.rivalCount) + 1, options.levels.at(1));
        seats[0] = options.levels.at(0);
        const ArenaMatchResult played = playArenaState(state, seats, 0, options.maxTurns);
        CampaignLevelResult& r = results[size_t(i)];
        r.key = key;
        r.won = played.winner == 1;
        // Rounds up, so a turn that was begun counts whole: if kTurnTicks were 20, 41 ticks would
        // give 60 / 20 = 3.
        r.turns = (played.ticks + kTurnTicks - 1) / kTurnTicks;
        r.points = r.won ? levelPoints(key, r.turns) : 0;
    });
    return results;
}

}  // namespace vandrel
