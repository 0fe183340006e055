#include "tools/arena/arena_options.h"

#include <charconv>
#include <climits>
#include <type_traits>

namespace vandrel {

namespace {

std::optional<int64_t> parseInteger(const std::string& text, int64_t lo, int64_t hi) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < lo || value > hi) return std::nullopt;
    return value;
}

// "N" or "LO-HI" within [lo, hi].
std::optional<IntRange> parseRange(const std::string& text, int32_t lo, int32_t hi) {
    const size_t dash = text.find('-');
    const auto first = parseInteger(text.substr(0, dash), lo, hi);
    const auto last = dash == std::string::npos ? first : parseInteger(text.substr(dash + 1), lo, hi);
    if (!first || !last || *first > *last) return std::nullopt;
    return IntRange{int32_t(*first), int32_t(*last)};
}

std::optional<std::vector<Difficulty>> parseLevels(const std::string& text) {
    std::vector<Difficulty> levels;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const auto level = levelFromKey(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!level) return std::nullopt;
        levels.push_back(*level);
        if (comma == std::string::npos) return levels;
        start = comma + 1;
    }
}

}  // namespace

std::string levelKey(Difficulty level) {
    switch (level) {
        case Difficulty::Easy: return "Easy";
        case Difficulty::Medium: return "Medium";
        case Difficulty::Hard: return "Hard";
        case Difficulty::VeryHard: return "VeryHard";
    }
    return "?";
}

std::optional<Difficulty> levelFromKey(const std::string& key) {
    for (Difficulty level : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard, Difficulty::VeryHard})
        if (key == levelKey(level)) return level;
    return std::nullopt;
}

ParsedOptions parseArenaOptions(const std::vector<std::string>& args) {
    ArenaOptions o;
    const auto fail = [](const std::string& message) { return ParsedOptions{std::nullopt, message}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            o.help = true;
            continue;
        }
        if (flag == "--json") {
            o.json = true;
            continue;
        }
        if (i + 1 >= args.size()) return fail("missing value after " + flag);
        const std::string& value = args[++i];
        bool ok = true;
        const auto number = [&](auto& field, int64_t lo, int64_t hi) {
            const auto n = parseInteger(value, lo, hi);
            ok = n.has_value();
            if (ok) field = std::remove_reference_t<decltype(field)>(*n);
        };
        const auto range = [&](IntRange& field, int32_t lo, int32_t hi) {
            const auto r = parseRange(value, lo, hi);
            ok = r.has_value();
            if (ok) field = *r;
        };
        if (flag == "--levels") {
            const auto levels = parseLevels(value);
            ok = levels.has_value();
            if (ok) o.levels = *levels;
        } else if (flag == "--mode") {
            ok = value == "turn" || value == "real";
            o.mode = value == "real" ? MatchMode::RealTime : MatchMode::TurnBased;
        } else if (flag == "--games") {
            number(o.games, 1, 10'000'000);
        } else if (flag == "--planets") {
            range(o.planets, 3, 60);
        } else if (flag == "--crowns") {
            range(o.crowns, 0, 5);
        } else if (flag == "--density") {
            range(o.density, 0, 100);
        } else if (flag == "--rivals") {
            number(o.rivals, 1, 58);
        } else if (flag == "--seed") {
            number(o.seed, 0, UINT32_MAX);
        } else if (flag == "--threads") {
            number(o.threads, 1, 1024);
        } else if (flag == "--max-turns") {
            number(o.maxTurns, 1, 1'000'000);
        } else {
            return fail("unknown option " + flag);
        }
        if (!ok) return fail("invalid value for " + flag + ": " + value);
    }
    return {o, ""};
}

const char* arenaHelp() {
    return R"(Usage: vandrel-arena [options]

Plays headless matches between AI levels on generated maps and prints, per level, wins,
losses, draws, the win rate with its 95% interval, the mean match length and the cost of
the AI calls.

Every seat, seat 1 included, is played by an AI level. The levels of --levels take the seats
in order (seat 1, 2, 3, ...), repeating cyclically when there are more seats than levels, and
the list is rotated by one from game to game, so every level sits in seat 1 equally often.
The list keeps its cyclic order, so with three or more different levels each one always has
the same neighbours in seat order; run such lists in more than one order before comparing.
Each level keeps its own pace: an Easy seat plans only on odd turns in turn-based matches and
acts every 60 ticks instead of every 25 in real time. When seat 1 is beaten the match goes on
without it until a single seat is left. A match still undecided after --max-turns is a draw.

Options:
  --levels A,B     levels that meet: Easy, Medium, Hard, VeryHard (default Hard,Medium)
  --games N        number of matches (default 100)
  --planets LO-HI  planet count, drawn per match (3-60, default 7)
  --crowns LO-HI   Crown planets, drawn per match (0-5, default 0)
  --density LO-HI  density, drawn per match (0-100, default 50)
  --rivals N       rival seats besides seat 1 (default 1; the map clamps it to planets - 2)
  --mode turn|real turn-based or real-time matches (default turn)
  --seed S         seed of the whole run (default 1); the same seed gives the same
                   results whatever the thread count
  --threads T      worker threads (default: one per core)
  --max-turns N    match cap in turns; real-time matches stop at 20 ticks a turn
                   (default 500)
  --json           print one JSON object instead of the table
  --help           show this text

Win rates count draws as non-wins. The 95% interval is the Wilson score interval.
Match lengths are in turns (turn-based) or seconds of game time (real time, 10 ticks a
second). AI call costs are wall-clock microseconds of each rival move: every
turn-order computation in turn-based matches, every move in real time.

JSON: {"games":N,"levels":{"Hard":{"wins":..,"losses":..,"draws":..,"winRate":..,
"ci95":[lo,hi],"meanLength":..},...},"aiCallMicros":{"Hard":{"median":..,"p99":..,
"max":..},...}}
)";
}

}  // namespace vandrel
