// The player's campaign progress: cleared and skipped levels per difficulty and universe, kept
// as marker files in the data folder and read when a universe is opened.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "campaign/catalogue.h"

namespace vandrel {

// "campaign-v1-u<universe>-l<level><difficulty suffix>", the data folder's cleared marker.
std::string clearedMarkerName(LevelKey key, Difficulty difficulty);
// The same followed by ".skip".
std::string skippedMarkerName(LevelKey key, Difficulty difficulty);

// One difficulty's levels of one universe; index 0 is never set.
struct ProgressSlot {
    std::vector<bool> cleared;
    std::vector<bool> skipped;
};

class CampaignProgress {
public:
    // Fills the slot of (difficulty, universe) from the marker files.
    void load(Difficulty difficulty, int32_t universe);

    const ProgressSlot& slot(Difficulty difficulty, int32_t universe) const;
    int32_t clearedCount(Difficulty difficulty, int32_t universe) const;
    bool isCleared(Difficulty difficulty, LevelKey key) const;
    // The first level neither cleared nor skipped, else the first not cleared, else the last.
    int32_t nextLevel(Difficulty difficulty, int32_t universe) const;
    // The first level not cleared, or 0 when all are.
    int32_t firstUncleared(Difficulty difficulty, int32_t universe) const;

    // Both write the marker and report whether it was written. A cleared level counts as
    // cleared in memory even when its marker could not be written; a skip only when it was.
    bool markCleared(LevelKey key, Difficulty difficulty);
    bool markSkipped(LevelKey key, Difficulty difficulty);

    bool campaignSaveFailed = false;

private:
    ProgressSlot& slotFor(Difficulty difficulty, int32_t universe);
    std::array<std::array<ProgressSlot, kUniverseCount>, 4> slots_;
};

}  // namespace vandrel
