// Many arena matches on worker threads, with results that do not depend on the thread count.
#pragma once

#include <cstdint>
#include <vector>

#include "mapgen/map_spec.h"
#include "tools/arena/arena_match.h"
#include "tools/arena/arena_options.h"

namespace vandrel {

// The map of game `index`: drawn from the run's seed and the game's index alone.
MapSettings arenaMapSettings(const ArenaOptions& options, int32_t index);

// Plays every game; the results are in game order.
std::vector<ArenaMatchResult> runArena(const ArenaOptions& options);

struct CampaignLevelResult {
    LevelKey key;
    bool won = false;
    int64_t turns = 0;   // whole turns begun, won or not
    int64_t points = 0;  // hundredths; 0 unless won
};

// Plays each level of options.campaign once, seat 1 at levels[0] against the level's own
// rivals at levels[1]; the results are in the order given.
std::vector<CampaignLevelResult> runCampaignLevels(const ArenaOptions& options);

}  // namespace vandrel
