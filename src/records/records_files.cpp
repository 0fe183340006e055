/*
 * Keeps won-match scores and the device's best results as files whose names hold all the numbers;
 * file contents are not read. Pending scores share one folder, while bests have a folder for each
 * universe and difficulty. scoreOfWonMatch builds the record, and the loaders list a folder, parse
 * each name and skip those that do not fit. isBetter decides between results both when bests are
 * loaded and when older ones are cleared away.
 */
#include "records/records_files.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "storage/data_folder.h"

namespace vandrel {

namespace {

constexpr int64_t kTicksPerTurn = 20;

// Integers separated by single blanks, each read whole; none when the text is anything else.
std::optional<std::vector<int64_t>> readNumbers(std::string_view text, size_t count) {
    std::vector<int64_t> numbers;
    size_t pos = 0;
    while (numbers.size() < count) {
        if (numbers.size() > 0) {
            if (pos >= text.size() || text[pos] != ' ') return std::nullopt;
            ++pos;
        }
        int64_t value = 0;
        const auto [end, error] = std::from_chars(text.data() + pos, text.data() + text.size(), value);
        // from_chars takes neither a leading blank nor a "+", so doubled blanks fail here. It does
        // accept leading zeros, which loadPendingScores catches separately.
        if (error != std::errc() || end == text.data() + pos) return std::nullopt;
        pos = size_t(end - text.data());
        numbers.push_back(value);
    }
    if (pos != text.size()) return std::nullopt;
    return numbers;
}

bool fits32(int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

std::filesystem::path bestFolder(int32_t universe, int32_t difficulty) {
    return DataFolder::path("campaign-records-" + std::to_string(universeCode(universe)) + "-" +
                            std::to_string(difficulty));
}

std::string bestFileName(int32_t level, LevelResult result) {
    return std::to_string(level) + " " + std::to_string(result.turns) + " " + std::to_string(result.ships) + ".best";
}

// The stems of the regular files of a folder with the extension, in listing order.
std::vector<std::pair<std::filesystem::path, std::string>> stemsWith(const std::filesystem::path& folder,
                                                                     const char* extension) {
    std::vector<std::pair<std::filesystem::path, std::string>> stems;
    // An empty path or a folder that cannot be listed yields no stems, so the loaders treat both
    // as having nothing stored.
    if (folder.empty()) return stems;
    const auto entries = listFolder(folder);
    if (!entries) return stems;
    for (const FolderEntry& entry : *entries)
        if (entry.regularFile && entry.path.extension() == extension)
            stems.emplace_back(entry.path, entry.path.stem().string());
    return stems;
}

}  // namespace

// Fewer turns win, and ships decide a tie: 10 turns with 50 ships beats 10 with 40 but loses to 9
// with 0. Turns of 0 or less mean no result, which never wins and loses to any real one.
bool isBetter(LevelResult candidate, LevelResult than) {
    if (candidate.turns <= 0) return false;
    return than.turns <= 0 || candidate.turns < than.turns ||
           (candidate.turns == than.turns && candidate.ships > than.ships);
}

PendingScore scoreOfWonMatch(const GameState& state, LevelKey key) {
    PendingScore score;
    score.universe = key.universe;
    score.level = key.level;
    score.difficulty = int32_t(state.difficulty);
    score.universeCode = universeCode(key.universe);
    // Rounds up, so a begun turn counts in full: tick 41 gives 60 / 20 = 3 turns, and tick 40
    // gives 2.
    score.turns = (state.tick + kTicksPerTurn - 1) / kTicksPerTurn;
    for (const Planet& planet : state.planets)
        if (planet.owner == 1) score.ships += planet.ships;
    for (const Fleet& fleet : state.fleets)
        if (fleet.seat == 1) score.ships += fleet.ships;
    return score;
}

// The same text serves as the file stem and as the check on loading, so its field order must match
// the indexes in loadPendingScores.
std::string scoreKey(const PendingScore& score) {
    return std::to_string(score.universeCode) + " " + std::to_string(score.difficulty) + " " +
           std::to_string(score.level) + " " + std::to_string(score.turns) + " " + std::to_string(score.ships);
}

std::filesystem::path pendingScorePath(const PendingScore& score) {
    const std::filesystem::path folder = DataFolder::path("pending-scores");
    return folder.empty() ? folder : folder / (scoreKey(score) + ".score");
}

std::vector<PendingScore> loadPendingScores() {
    std::vector<PendingScore> queue;
    for (const auto& [path, stem] : stemsWith(DataFolder::path("pending-scores"), ".score")) {
        const auto n = readNumbers(stem, 5);
        if (!n || !fits32((*n)[0]) || !fits32((*n)[1]) || !fits32((*n)[2])) continue;
        PendingScore score;
        score.universeCode = int32_t((*n)[0]);
        // Turns the code back into a universe number. Universe 3 is matched through its code and
        // other codes are taken as the number itself; the range test below drops unknown ones.
        score.universe = score.universeCode == universeCode(3) ? 3 : score.universeCode;
        score.difficulty = int32_t((*n)[1]);
        score.level = int32_t((*n)[2]);
        score.turns = (*n)[3];
        score.ships = (*n)[4];
        // levelCount is asked only after the universe has passed its range test. Rebuilding the
        // key at the end refuses other spellings of the same numbers, such as a level written
        // "07".
        if (score.universe < 1 || score.universe > kUniverseCount || score.difficulty < 0 || score.difficulty > 3 ||
            score.level < 1 || score.level > levelCount(score.universe) || score.turns <= 0 || score.ships < 0 ||
            scoreKey(score) != stem)
            continue;
        queue.push_back(score);
    }
    return queue;
}

std::vector<LevelResult> loadDeviceBests(int32_t universe, int32_t difficulty) {
    const int32_t levels = levelCount(universe);
    // Indexed by level number, which starts at 1, so slot 0 stays unused. A level without a file
    // keeps its default entry.
    std::vector<LevelResult> bests(size_t(levels) + 1);
    for (const auto& [path, stem] : stemsWith(bestFolder(universe, difficulty), ".best")) {
        const auto n = readNumbers(stem, 3);
        if (!n || !fits32((*n)[0])) continue;
        const int64_t level = (*n)[0];
        const LevelResult result{(*n)[1], (*n)[2]};
        // The level must be within range before it is used as an index below.
        if (level <= 0 || level > levels || result.ships < 0 || result.turns <= 0) continue;
        if (isBetter(result, bests[size_t(level)])) bests[size_t(level)] = result;
    }
    return bests;
}

bool storeDeviceBest(const PendingScore& score) {
    const std::filesystem::path folder = bestFolder(score.universe, score.difficulty);
    const LevelResult result{score.turns, score.ships};
    const std::string name = bestFileName(score.level, result);
    // The new file is made before any old one is removed, so a stop in between leaves both, and
    // loadDeviceBests picks the better.
    if (folder.empty() || !touchFile(folder / name)) return false;
    // The blank belongs to the prefix: without it level 1 would also match the files of level 12.
    const std::string prefix = std::to_string(score.level) + " ";
    for (const auto& [path, stem] : stemsWith(folder, ".best")) {
        if (path.filename() == name || stem.rfind(prefix, 0) != 0) continue;
        const auto n = readNumbers(std::string_view(stem).substr(prefix.size()), 2);
        // Files with a better or equal result stay, so several may exist for one level. A failed
        // removal does not change the return value, which reports the new file alone.
        if (n && isBetter(result, {(*n)[0], (*n)[1]})) removeFile(path);
    }
    return true;
}

}  // namespace vandrel
