/*
 * Turns the arena's arguments into an ArenaOptions or one error message. parseCommandLine first
 * matches the arguments against the option table, then parseArenaOptions converts and range-checks
 * the values, and last it refuses combinations that make no sense together. The small parsers
 * return no value on bad text and leave the wording of the message to parseArenaOptions. Options
 * that are not given keep the defaults set in ArenaOptions.
 */
#include "tools/arena/arena_options.h"

#include <algorithm>
#include <climits>

#include "tools/arena/command_line.h"

namespace vandrel {

namespace {

// "N" or "LO-HI" within [lo, hi].
std::optional<IntRange> parseRange(const std::string& text, int32_t lo, int32_t hi) {
    const size_t dash = text.find('-');
    // Without a dash the whole text is the first number and also serves as the last, so "7" gives
    // 7 to 7 and "3-60" gives 3 to 60. A reversed range such as "9-5" is refused even when both
    // numbers are within the limits.
    const auto first = CommandLine::parseInteger(text.substr(0, dash), lo, hi);
    const auto last = dash == std::string::npos ? first : CommandLine::parseInteger(text.substr(dash + 1), lo, hi);
    if (!first || !last || *first > *last) return std::nullopt;
    return IntRange{int32_t(*first), int32_t(*last)};
}

// Empty parts are kept: "Hard," gives "Hard" and "", and an empty text gives one empty part. The
// result therefore has at least one element, and a stray comma reaches the caller as a part it can
// refuse.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// Order and repeats are kept, since a level's position in the list decides which seats it takes.
// One unknown name refuses the whole list.
std::optional<std::vector<Difficulty>> parseLevels(const std::string& text) {
    std::vector<Difficulty> levels;
    for (const std::string& part : splitAtCommas(text)) {
        const auto level = levelFromKey(part);
        if (!level) return std::nullopt;
        levels.push_back(*level);
    }
    return levels;
}

// "U-L[,U-L...]" or a whole universe "U".
std::optional<std::vector<LevelKey>> parseCampaignLevels(const std::string& text) {
    std::vector<LevelKey> keys;
    for (const std::string& part : splitAtCommas(text)) {
        const size_t dash = part.find('-');
        // The universe is read first because the highest level number allowed after the dash
        // depends on it.
        const auto universe = CommandLine::parseInteger(part.substr(0, dash), 1, kUniverseCount);
        if (!universe) return std::nullopt;
        const int32_t count = levelCount(int32_t(*universe));
        if (dash == std::string::npos) {
            // A bare universe adds its levels in ascending order. Nothing removes duplicates, so
            // "1,1-2" holds level 2 of universe 1 twice.
            for (int32_t level = 1; level <= count; ++level) keys.push_back({int32_t(*universe), level});
            continue;
        }
        const auto level = CommandLine::parseInteger(part.substr(dash + 1), 1, count);
        if (!level) return std::nullopt;
        keys.push_back({int32_t(*universe), int32_t(*level)});
    }
    return keys;
}

const std::vector<OptionDef>& arenaOptionDefs() {
    // The entries marked false are the bare flags, read below with has(); the others are read for
    // their value. The table is built on the first call and shared afterwards.
    static const std::vector<OptionDef> defs = {
        {"--help", false},  {"-h", false},      {"--json", false},     {"--list-levels", false},
        {"--levels"},       {"--games"},        {"--planets"},         {"--crowns"},
        {"--density"},      {"--rivals"},       {"--mode"},            {"--seed"},
        {"--threads"},      {"--max-turns"},    {"--campaign"},
    };
    return defs;
}

// Options that shape generated maps, which a campaign level fixes itself.
const std::vector<std::string> kMapOptions = {"--games", "--planets", "--crowns", "--density",
                                              "--rivals", "--mode", "--seed"};

}  // namespace

std::string levelKey(Difficulty level) {
    switch (level) {
        case Difficulty::Easy: return "Easy";
        case Difficulty::Medium: return "Medium";
        case Difficulty::Hard: return "Hard";
        case Difficulty::VeryHard: return "VeryHard";
    }
    // Reached only by a value outside the four cases above.
    return "?";
}

std::optional<Difficulty> levelFromKey(const std::string& key) {
    // Comparing against levelKey keeps the spelling in one place. The match is exact, so "hard" is
    // not a level. A new level has to be added to this list as well as to the switch.
    for (Difficulty level : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard, Difficulty::VeryHard})
        if (key == levelKey(level)) return level;
    return std::nullopt;
}

ParsedOptions parseArenaOptions(const std::vector<std::string>& args) {
    const auto fail = [](const std::string& message) { return ParsedOptions{std::nullopt, message}; };
    const CommandLineParse parsed = parseCommandLine(args, arenaOptionDefs());
    if (!parsed.line) return fail(parsed.error);
    const CommandLine& line = *parsed.line;
    ArenaOptions o;
    // Help wins over the conflicts between options checked further down, but not over a bad value:
    // "--help --mode fast" still fails.
    o.help = line.has("--help") || line.has("-h");
    o.json = line.has("--json");
    o.listLevels = line.has("--list-levels");
    std::string error;
    const auto range = [&](const std::string& name, IntRange& field, int32_t lo, int32_t hi) {
        const auto text = line.value(name);
        // An option that was not given counts as success and leaves the field at its default.
        if (!text) return true;
        const auto r = parseRange(*text, lo, hi);
        if (!r) {
            // The message has to be set before returning false, because the caller passes error on
            // as it stands.
            error = CommandLine::invalidValue(name, *text,
                                              "N or LO-HI within " + std::to_string(lo) + "-" + std::to_string(hi));
            return false;
        }
        field = *r;
        return true;
    };
    // The chain stops at the first failure, so one problem is reported at a time, in the order
    // written here and not in the order typed: "--crowns 9 --planets 2" complains about --planets.
    if (!(line.readInteger("--games", o.games, 1, 10'000'000, error) && range("--planets", o.planets, 3, 60) &&
          range("--crowns", o.crowns, 0, 5) && range("--density", o.density, 0, 100) &&
          line.readInteger("--rivals", o.rivals, 1, 5, error) && line.readInteger("--seed", o.seed, 0, UINT32_MAX, error) &&
          line.readInteger("--threads", o.threads, 1, 1024, error) &&
          line.readInteger("--max-turns", o.maxTurns, 1, 1'000'000, error)))
        return fail(error);
    if (const auto mode = line.value("--mode")) {
        if (*mode != "turn" && *mode != "real") return fail(CommandLine::invalidValue("--mode", *mode, "turn or real"));
        // Only "turn" and "real" get this far, so whatever is not "real" is turn-based.
        o.mode = *mode == "real" ? MatchMode::RealTime : MatchMode::TurnBased;
    }
    if (const auto levels = line.value("--levels")) {
        const auto parsedLevels = parseLevels(*levels);
        if (!parsedLevels)
            return fail(CommandLine::invalidValue("--levels", *levels, "levels from Easy, Medium, Hard, VeryHard"));
        o.levels = *parsedLevels;
    }
    if (const auto keys = line.value("--campaign")) {
        const auto parsedKeys = parseCampaignLevels(*keys);
        // The "1 to 4" in this message is plain text, while the check uses kUniverseCount; change
        // them together.
        if (!parsedKeys) return fail(CommandLine::invalidValue("--campaign", *keys, "U-L[,U-L...] or U, U from 1 to 4"));
        o.campaign = *parsedKeys;
    }

    // What the options cannot mean together.
    if (o.help) return {o, ""};
    if (o.listLevels) {
        // Even --json is refused here. Only --help may stand beside --list-levels, because it has
        // returned already.
        for (const auto& [name, value] : line.given())
            if (name != "--list-levels") return fail("--list-levels takes no other option");
        return {o, ""};
    }
    // An empty campaign list means that matches on generated maps are wanted.
    if (!o.campaign.empty()) {
        for (const std::string& name : kMapOptions)
            if (line.has(name)) return fail(name + " cannot be used with --campaign: the level fixes it");
        if (o.json) return fail("--json cannot be used with --campaign");
        // The default list has two levels, so --campaign alone passes and puts Hard in seat 1
        // against Medium rivals. Returning from this branch also skips the check below, so
        // "Hard,Hard" is allowed for a campaign.
        if (o.levels.size() != 2)
            return fail("--levels with --campaign takes two levels: the player's, then the rivals'");
        return {o, ""};
    }
    // Every entry is compared with the first, which exists because splitAtCommas gives at least
    // one part. "Hard,Hard" is refused and "Hard,Hard,Medium" passes.
    if (std::all_of(o.levels.begin(), o.levels.end(), [&](Difficulty d) { return d == o.levels.front(); }))
        return fail("--levels needs at least two different levels: one level alone holds every seat and wins every game");
    return {o, ""};
}

// The ranges and defaults in this text are typed by hand. A change to a limit in parseArenaOptions
// or to a default in ArenaOptions has to be repeated here. The raw string prints its line breaks
// and spacing as they stand, and a closing parenthesis followed directly by a double quote would
// end it early.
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
  --rivals N       rival seats besides seat 1, 1-5 (default 1; the map clamps it to
                   planets - 2)
  --mode turn|real turn-based or real-time matches (default turn)
  --seed S         seed of the whole run (default 1); the same seed gives the same
                   results whatever the thread count
  --threads T      worker threads (default: one per core)
  --max-turns N    match cap in turns; real-time matches stop at 20 ticks a turn
                   (default 500)
  --json           print one JSON object instead of the table
  --help           show this text

Campaign levels:
  --list-levels    print one line per campaign level: universe, level, reference turns,
                   planets, rivals, Crowns and the level's listing code
  --campaign U-L[,U-L...] or --campaign U (every level of universe U)
                   play each level once: the first level of --levels (which must name two)
                   as seat 1 against the level's own rivals at the second; prints per level
                   cleared or lost, the turns against the reference and the points.
                   Takes --levels, --threads and --max-turns only.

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
