/*
 * Keeps campaign progress as marker files whose mere existence is the record, mirrored in memory
 * as one bit per level. load fills a slot from the files, the queries read only the bits, and the
 * two mark methods update both sides. A slot that was not loaded reads as having no progress, so
 * load has to run before the answers mean anything.
 */
#include "campaign/progress.h"

#include <algorithm>
#include <stdexcept>

#include "storage/data_folder.h"

namespace vandrel {

namespace {

// The suffix becomes part of the marker file names, so changing one hides the progress already
// saved under it.
const char* difficultySuffix(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy: return "-easy";
        case Difficulty::Medium: return "";
        case Difficulty::Hard: return "-hard";
        case Difficulty::VeryHard: return "-very-hard";
    }
    throw std::logic_error("unknown difficulty");
}

// The slot of (difficulty, universe) in any table of slots; outside the catalogue is a
// programming error.
template <class Slots>
auto& slotOf(Slots& slots, Difficulty difficulty, int32_t universe) {
    const int32_t d = int32_t(difficulty);
    if (d < 0 || d > 3) throw std::logic_error("unknown difficulty");
    if (universe < 1 || universe > kUniverseCount) throw std::logic_error("unknown campaign universe");
    return slots[size_t(d)][size_t(universe - 1)];
}

// An unloaded slot is empty; a loaded one has levelCount + 1 entries.
bool isSet(const std::vector<bool>& bits, int32_t level) {
    // Both bounds are tested before indexing, so a level outside the slot reads as not set.
    return level >= 0 && size_t(level) < bits.size() && bits[size_t(level)];
}

void setBit(std::vector<bool>& bits, int32_t universe, int32_t level) {
    // Marking a level in an unloaded slot creates the bits with only that level set; the others
    // read as unset until load runs. For a level past the last one, at() throws.
    if (bits.empty()) bits.assign(size_t(levelCount(universe)) + 1, false);
    bits.at(size_t(level)) = true;
}

}  // namespace

std::string clearedMarkerName(LevelKey key, Difficulty difficulty) {
    return "campaign-v1-u" + std::to_string(key.universe) + "-l" + std::to_string(key.level) +
           difficultySuffix(difficulty);
}

std::string skippedMarkerName(LevelKey key, Difficulty difficulty) { return clearedMarkerName(key, difficulty) + ".skip"; }

ProgressSlot& CampaignProgress::slotFor(Difficulty difficulty, int32_t universe) {
    return slotOf(slots_, difficulty, universe);
}

const ProgressSlot& CampaignProgress::slot(Difficulty difficulty, int32_t universe) const {
    return slotOf(slots_, difficulty, universe);
}

void CampaignProgress::load(Difficulty difficulty, int32_t universe) {
    ProgressSlot& s = slotFor(difficulty, universe);
    const int32_t n = levelCount(universe);
    // Old bits are discarded, so a level cleared in memory whose marker was not written is
    // uncleared again by the next load.
    s.cleared.assign(size_t(n) + 1, false);
    s.skipped.assign(size_t(n) + 1, false);
    for (int32_t level = 1; level <= n; ++level) {
        const LevelKey key{universe, level};
        s.cleared[size_t(level)] = isRegularFile(DataFolder::path(clearedMarkerName(key, difficulty)));
        s.skipped[size_t(level)] = isRegularFile(DataFolder::path(skippedMarkerName(key, difficulty)));
    }
}

int32_t CampaignProgress::clearedCount(Difficulty difficulty, int32_t universe) const {
    const ProgressSlot& s = slot(difficulty, universe);
    return int32_t(std::count(s.cleared.begin(), s.cleared.end(), true));
}

bool CampaignProgress::isCleared(Difficulty difficulty, LevelKey key) const {
    return isSet(slot(difficulty, key.universe).cleared, key.level);
}

int32_t CampaignProgress::nextLevel(Difficulty difficulty, int32_t universe) const {
    const ProgressSlot& s = slot(difficulty, universe);
    const int32_t n = levelCount(universe);
    // With levels 1 and 2 cleared and 3 skipped this gives 4. If the rest were skipped too, the
    // fallback returns to 3, and with all ten cleared it gives 10.
    for (int32_t level = 1; level <= n; ++level)
        if (!isSet(s.cleared, level) && !isSet(s.skipped, level)) return level;
    const int32_t uncleared = firstUncleared(difficulty, universe);
    return uncleared != 0 ? uncleared : n;
}

int32_t CampaignProgress::firstUncleared(Difficulty difficulty, int32_t universe) const {
    const ProgressSlot& s = slot(difficulty, universe);
    for (int32_t level = 1; level <= levelCount(universe); ++level)
        if (!isSet(s.cleared, level)) return level;
    return 0;
}

bool CampaignProgress::markCleared(LevelKey key, Difficulty difficulty) {
    // The bit is set before the write, so a failed write does not take the win away for this
    // session.
    setBit(slotFor(difficulty, key.universe).cleared, key.universe, key.level);
    const bool written = touchFile(DataFolder::path(clearedMarkerName(key, difficulty)));
    campaignSaveFailed = !written;
    return written;
}

bool CampaignProgress::markSkipped(LevelKey key, Difficulty difficulty) {
    ProgressSlot& s = slotFor(difficulty, key.universe);
    const bool written = touchFile(DataFolder::path(skippedMarkerName(key, difficulty)));
    // The flag reflects the latest mark of either kind, so a later success clears an earlier
    // failure.
    campaignSaveFailed = !written;
    if (written) setBit(s.skipped, key.universe, key.level);
    return written;
}

}  // namespace vandrel
