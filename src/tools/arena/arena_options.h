// The arena's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "campaign/catalogue.h"
#include "sim/records.h"

namespace vandrel {

struct IntRange {
    int32_t lo = 0;
    int32_t hi = 0;
};

struct ArenaOptions {
    std::vector<Difficulty> levels = {Difficulty::Hard, Difficulty::Medium};
    int32_t games = 100;
    IntRange planets = {7, 7};
    IntRange crowns = {0, 0};
    IntRange density = {50, 50};
    int32_t rivals = 1;
    MatchMode mode = MatchMode::TurnBased;
    uint32_t seed = 1;
    int32_t threads = 0;  // 0: one per core
    int32_t maxTurns = 500;
    bool json = false;
    bool help = false;
    // Campaign levels: listed, or played with levels[0] as seat 1 against the level's own
    // rivals at levels[1].
    bool listLevels = false;
    std::vector<LevelKey> campaign;
};

struct ParsedOptions {
    std::optional<ArenaOptions> options;
    std::string error;  // when options is empty
};

ParsedOptions parseArenaOptions(const std::vector<std::string>& args);
const char* arenaHelp();

// "Easy", "Medium", "Hard", "VeryHard": the display names without the space.
std::string levelKey(Difficulty level);
std::optional<Difficulty> levelFromKey(const std::string& key);

}  // namespace vandrel
