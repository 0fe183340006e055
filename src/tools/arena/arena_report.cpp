/*
 * Turns arena results into text. Match results first go through levelFigures, which gathers one
 * row of counts, rates and timings per level; arenaTable and arenaJson then only format those
 * rows, so both outputs rest on the same numbers. The campaign table and the level listing skip
 * that step and read their data directly. The functions keep no state between calls and return the
 * finished text, leaving the printing to the caller.
 */
#include "tools/arena/arena_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vandrel {

namespace {

// The pattern must consume exactly one double. snprintf cuts the text at 63 characters instead of
// running past the buffer.
std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// The sample at rank ceil(q * n) of the sorted samples (nearest rank).
double quantile(const std::vector<float>& sorted, double q) {
    // With no samples there is no rank to look up, so the result is 0. For 5 samples and q = 0.5,
    // ceil(2.5) = 3 picks index 2, the middle one; for 10 samples and q = 0.99, rank 10 picks the
    // last. The clamp keeps the rank at 1 or more, as q = 0 would otherwise index below the start.
    if (sorted.empty()) return 0;
    const size_t rank = size_t(std::ceil(q * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

// The search starts at index 1 because seats are numbered from 1, and a winner of 0 means a draw.
// seatLevels must therefore hold at least its entry 0.
bool holdsSeat(const ArenaMatchResult& r, Difficulty level) {
    return std::find(r.seatLevels.begin() + 1, r.seatLevels.end(), level) != r.seatLevels.end();
}

const char* lengthUnit(const ArenaOptions& o) { return o.mode == MatchMode::TurnBased ? "turns" : "seconds"; }

}  // namespace

Interval wilsonInterval(int64_t wins, int64_t games) {
    // Without games nothing is known about the rate, so the interval is the whole range 0 to 1;
    // this also keeps n out of the divisions below when it is 0.
    if (games <= 0) return {0, 1};
    const double z = 1.959963984540054;
    const double n = double(games), p = double(wins) / n;
    const double denominator = 1 + z * z / n;
    const double centre = (p + z * z / (2 * n)) / denominator;
    // For 5 wins in 10 games the centre is 0.5 and the half width about 0.263, giving 0.237 to
    // 0.763. For 0 in 10 the interval is 0 to about 0.278, so it keeps a width even where p * (1 -
    // p) is 0.
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / denominator;
    // At 0 wins or at a full score one bound falls right on 0 or 1, and rounding could push it
    // just outside.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::vector<LevelFigures> levelFigures(const ArenaOptions& options, const std::vector<ArenaMatchResult>& results) {
    std::vector<LevelFigures> figures;
    for (Difficulty level : options.levels) {
        // A level listed twice in the options gets one row, because its matches are already
        // counted over all its seats.
        if (std::any_of(figures.begin(), figures.end(), [&](const LevelFigures& f) { return f.level == level; }))
            continue;
        LevelFigures f;
        f.level = level;
        double lengthSum = 0;
        std::vector<float> micros;
        for (const ArenaMatchResult& r : results) {
            // A match counts once for a level, however many seats the level holds. A decided match
            // between three different levels is thus one win and two losses, while a draw is a
            // draw for each of them.
            if (!holdsSeat(r, level)) continue;
            if (r.winner == 0)
                ++f.draws;
            else if (r.seatLevels.at(size_t(r.winner)) == level)
                ++f.wins;
            else
                ++f.losses;
            // Ticks become turns at 20 to a turn, or seconds at 10 to a second: 300 ticks are 15
            // turns or 30 seconds. The unit has to agree with lengthUnit and with the suffix in
            // arenaTable.
            lengthSum += double(r.ticks) / (options.mode == MatchMode::TurnBased ? 20.0 : 10.0);
            const std::vector<float>& calls = r.callMicros[size_t(level)];
            micros.insert(micros.end(), calls.begin(), calls.end());
        }
        const int32_t played = f.wins + f.losses + f.draws;
        // A level that played no match keeps its zero rate and length instead of dividing by zero;
        // its interval then comes out as 0 to 1.
        if (played > 0) {
            f.winRate = double(f.wins) / played;
            f.meanLength = lengthSum / played;
        }
        const Interval ci = wilsonInterval(f.wins, played);
        f.ciLow = ci.low;
        f.ciHigh = ci.high;
        // quantile expects ascending samples, and the maximum below is simply the last one.
        std::sort(micros.begin(), micros.end());
        f.medianMicros = quantile(micros, 0.5);
        f.p99Micros = quantile(micros, 0.99);
        f.maxMicros = micros.empty() ? 0 : micros.back();
        figures.push_back(f);
    }
    return figures;
}

std::string arenaTable(const ArenaOptions& o, const std::vector<LevelFigures>& figures) {
    std::string out = "vandrel-arena: " + std::to_string(o.games) + " games, " +
                      (o.mode == MatchMode::TurnBased ? "turn-based" : "real time") + ", " +
                      std::to_string(o.rivals) + (o.rivals == 1 ? " rival" : " rivals") + ", seed " +
                      std::to_string(o.seed) + "\n";
    char line[256];
    // The widths here must match those of the row format below. The rate column is 9 wide here and
    // 8 plus a percent sign there. A full line takes 100 characters with its newline, well within
    // the buffer.
    std::snprintf(line, sizeof line, "%-9s %6s %6s %6s %9s %17s %12s %27s\n", "level", "wins", "losses", "draws",
                  "win rate", "95% interval", "mean length", "AI call us: median/p99/max");
    out += line;
    for (const LevelFigures& f : figures) {
        const std::string interval = "[" + format("%.1f", f.ciLow * 100) + "%, " + format("%.1f", f.ciHigh * 100) + "%]";
        const std::string length = format("%.1f ", f.meanLength) + (o.mode == MatchMode::TurnBased ? "t" : "s");
        const std::string micros =
            format("%.0f", f.medianMicros) + " / " + format("%.0f", f.p99Micros) + " / " + format("%.0f", f.maxMicros);
        std::snprintf(line, sizeof line, "%-9s %6d %6d %6d %8.1f%% %17s %12s %27s\n", levelKey(f.level).c_str(), f.wins,
                      f.losses, f.draws, f.winRate * 100, interval.c_str(), length.c_str(), micros.c_str());
        out += line;
    }
    out += std::string("Draws count as non-wins; lengths in ") + lengthUnit(o) + ".\n";
    return out;
}

std::string arenaJson(const ArenaOptions& o, const std::vector<LevelFigures>& figures) {
    // Both objects are built in one pass and joined at the end, so their levels come in the same
    // order. A comma goes in front of each entry but the first, which is recognised by the string
    // still being empty.
    std::string levels, micros;
    for (const LevelFigures& f : figures) {
        const std::string key = "\"" + levelKey(f.level) + "\":";
        if (!levels.empty()) levels += ",";
        levels += key + "{\"wins\":" + std::to_string(f.wins) + ",\"losses\":" + std::to_string(f.losses) +
                  ",\"draws\":" + std::to_string(f.draws) + ",\"winRate\":" + format("%.4f", f.winRate) +
                  ",\"ci95\":[" + format("%.4f", f.ciLow) + "," + format("%.4f", f.ciHigh) +
                  "],\"meanLength\":" + format("%.2f", f.meanLength) + "}";
        if (!micros.empty()) micros += ",";
        micros += key + "{\"median\":" + format("%.1f", f.medianMicros) + ",\"p99\":" + format("%.1f", f.p99Micros) +
                  ",\"max\":" + format("%.1f", f.maxMicros) + "}";
    }
    return "{\"games\":" + std::to_string(o.games) + ",\"lengthUnit\":\"" + lengthUnit(o) + "\",\"levels\":{" + levels +
           "},\"aiCallMicros\":{" + micros + "}}\n";
}

std::string levelListing() {
    std::string out = "universe level reference planets rivals crowns listing\n";
    char line[96];
    for (int32_t universe = 1; universe <= kUniverseCount; ++universe) {
        for (int32_t level = 1; level <= levelCount(universe); ++level) {
            const LevelKey key{universe, level};
            MapSpec map;
            map.name = "Universe " + std::to_string(universe) + " Level " + std::to_string(level);
            map.planets = levelPlanets(key);
            // The state is built only to read its rivalCount, which follows from the planets; no
            // turn is played.
            const GameState state(MatchMode::TurnBased, Difficulty::Medium, map.planets, {});
            const auto crowns = std::count_if(map.planets.begin(), map.planets.end(),
                                              [](const Planet& p) { return p.production == 7; });
            std::snprintf(line, sizeof line, "%8d %5d %9d %7zu %6d %6td ", universe, level, referenceTurns(key),
                          map.planets.size(), state.rivalCount, crowns);
            // The listing code is joined on as a string, outside the fixed buffer, so its length
            // is not bound by the 96 characters.
            out += line + map.listingCode() + "\n";
        }
    }
    return out;
}

std::string campaignTable(const ArenaOptions& o, const std::vector<CampaignLevelResult>& results) {
    // Needs at least two levels in the options, the player's first and the rivals' second; at()
    // throws if one is absent.
    std::string out = "vandrel-arena: campaign, " + levelKey(o.levels.at(0)) + " as the player against " +
                      levelKey(o.levels.at(1)) + " rivals, at most " + std::to_string(o.maxTurns) + " turns\n";
    char line[128];
    std::snprintf(line, sizeof line, "%-7s %-7s %6s %10s %8s\n", "level", "result", "turns", "reference", "points");
    out += line;
    int32_t cleared = 0;
    for (const CampaignLevelResult& r : results) {
        const std::string name = std::to_string(r.key.universe) + "-" + std::to_string(r.key.level);
        // The text from pointsText is a temporary that lives until the snprintf call ends, so its
        // c_str() is valid there. A lost level shows a dash instead of points.
        std::snprintf(line, sizeof line, "%-7s %-7s %6lld %10d %8s\n", name.c_str(), r.won ? "cleared" : "lost",
                      (long long)r.turns, referenceTurns(r.key), r.won ? pointsText(r.points).c_str() : "-");
        out += line;
        cleared += r.won ? 1 : 0;
    }
    out += std::to_string(cleared) + " of " + std::to_string(results.size()) + " levels cleared.\n";
    return out;
}

}  // namespace vandrel
