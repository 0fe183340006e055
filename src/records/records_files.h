// The records kept on this device, as empty files whose names carry the data: a ".score" file
// per score the server has not accepted yet, and a ".best" file per level with the device's
// best result for it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "campaign/catalogue.h"
#include "sim/game_state.h"

namespace vandrel {

// One cleared level's result at one difficulty.
struct PendingScore {
    int32_t universe = 1;
    int32_t level = 1;
    int32_t difficulty = 0;
    int64_t turns = 0;  // > 0
    int64_t ships = 0;
    int32_t universeCode = 1;
    bool operator==(const PendingScore&) const = default;
};

// turns 0 means no result, which is worse than any result.
struct LevelResult {
    int64_t turns = 0;
    int64_t ships = 0;
    bool operator==(const LevelResult&) const = default;
};

// Fewer turns, or the same turns and more ships; an absent result (turns 0) is beaten by any.
bool isBetter(LevelResult candidate, LevelResult than);

// The score of a won campaign match: turns rounded up from its ticks, and the ships seat 1 has
// on its planets and in flight.
PendingScore scoreOfWonMatch(const GameState& state, LevelKey key);

// "universe-code difficulty level turns ships", e.g. "1003 2 47 31 208".
std::string scoreKey(const PendingScore& score);
std::filesystem::path pendingScorePath(const PendingScore& score);

// The queued scores from the ".score" files, in listing order; malformed names are skipped.
std::vector<PendingScore> loadPendingScores();

// The device's best per level (index = level, index 0 unused) of a universe and difficulty.
std::vector<LevelResult> loadDeviceBests(int32_t universe, int32_t difficulty);
// Marks the score as the level's device best and removes the files of worse results of the
// level. False when the new file could not be written.
bool storeDeviceBest(const PendingScore& score);

}  // namespace vandrel
