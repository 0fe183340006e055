/*
 * Words the result panel from a score and the best before it, and from the record status in the
 * server's reply; the points shown are what the new best adds.
 */
#include "records/result_lines.h"

namespace vandrel {

namespace {

std::string pointsGain(int64_t hundredths) { return "  /  +" + pointsText(hundredths) + " points"; }

}  // namespace

std::string resultLine(const PendingScore& score, LevelResult previousBest) {
    const LevelKey key{score.universe, score.level};
    const int64_t t = score.turns, s = score.ships, b = previousBest.turns, q = previousBest.ships;
    const auto n = [](int64_t v) { return std::to_string(v); };
    // An equal result is not better either, so repeating the best lands here.
    if (!isBetter({t, s}, previousBest)) return "Your best: " + n(b) + " turns / " + n(q) + " ships";
    if (b == 0) return "First score! " + n(t) + " turns" + pointsGain(levelPoints(key, t));
    if (t == b) return "Personal best! " + n(q) + " to " + n(s) + " ships";
    std::string line = "Personal best! " + n(b) + " to " + n(t) + " turns";
    // Both turn counts may earn the same points; the line then ends without a gain.
    const int64_t gained = levelPoints(key, t) - levelPoints(key, b);
    if (gained != 0) line += pointsGain(gained);
    return line;
}

std::string recordLine(std::string_view status, std::string_view holder, int32_t holderCount) {
    if (status == "FIRST") return "First level record!";
    if (status == "IMPROVED") return "You improved your level record!";
    if (status == "TAKEN") {
        std::string line = "Level record! Previously " + std::string(holder);
        // The named holder is one of the count: 3 holders give "and 2 more".
        if (holderCount >= 2) line += " and " + std::to_string(holderCount - 1) + " more";
        return line;
    }
    if (status == "TIED") return "Level record tied with " + std::string(holder) + "!";
    return {};
}

}  // namespace vandrel
