/*
 * Reads and writes the text forms of a map. A settings code holds seven numbers from which the
 * generator rebuilds the planets; a listing code spells out the planets and hazard fields
 * themselves. Parsing tries the settings form first, then the listing form, and gives either a
 * complete MapSpec or nothing. Writers and parsers share the prefixes, but each spells out the
 * separators and the order of values for itself, so a change on one side has to be made on the
 * other too.
 */
#include <algorithm>
#include <array>
#include <string>

#include "mapgen/map_spec.h"
#include "sim/code_text.h"

namespace vandrel {

namespace {

constexpr std::string_view kSettingsPrefix = "VD1-";
// Both listing prefixes must have the same length, because parseListingCode cuts off
// kListingPrefix.size() characters for either.
constexpr std::string_view kListingPrefix = "VA1.";
constexpr std::string_view kListingWithFieldsPrefix = "VA2.";
constexpr size_t kMaxSettingsCodeLength = 64;
constexpr size_t kMaxListingCodeLength = 3000;
constexpr size_t kSettingsValues = 7;
constexpr size_t kMinListingParts = 3 + 3;
constexpr size_t kMaxListingParts = 3 + 60 + 16;
constexpr size_t kMaxCodePlanets = 60;
constexpr size_t kMaxCodeFields = 16;
constexpr size_t kMaxPlanetName = 16;
constexpr size_t kMaxMapName = 32;
constexpr int32_t kMaxCodeSeat = 6;
constexpr int64_t kMinCodeSpacingSquared = 64 * 64;

const char* realTimeFlag(MatchMode mode) { return mode == MatchMode::TurnBased ? "0" : "1"; }
MatchMode modeFromFlag(int32_t flag) { return flag == 0 ? MatchMode::TurnBased : MatchMode::RealTime; }

void appendNumber(std::string& out, int64_t value) { out += std::to_string(value); }

// One or more digits, leading zeros allowed, at most 4294967295.
std::optional<uint32_t> parseSettingsNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Testing the limit after each digit keeps value below 2^32 before the next step, so value
        // * 10 + 9 can't overflow 64 bits however long the text is.
        value = value * 10 + uint64_t(c - '0');
        if (value > 4294967295ULL) return std::nullopt;
    }
    return uint32_t(value);
}

bool inRange(uint32_t value, int64_t lo, int64_t hi) { return int64_t(value) >= lo && int64_t(value) <= hi; }

std::optional<MapSpec> parseSettingsCode(std::string_view text) {
    if (text.size() < kSettingsPrefix.size() || text.size() > kMaxSettingsCodeLength ||
        !text.starts_with(kSettingsPrefix))
        return std::nullopt;
    const auto fields = splitAt(text.substr(kSettingsPrefix.size()), '-');
    if (fields.size() != kSettingsValues) return std::nullopt;
    std::array<uint32_t, kSettingsValues> v{};
    for (size_t i = 0; i < kSettingsValues; ++i) {
        const auto value = parseSettingsNumber(fields[i]);
        if (!value) return std::nullopt;
        v[i] = *value;
    }
    const uint32_t seed = v[0], planets = v[1], crowns = v[2], density = v[3], rivals = v[4],
                   flag = v[5], difficulty = v[6];
    // Planets are checked first because the next limits depend on them: 3 planets allow 1 rival, 7
    // or more allow 5, and 7 planets with 5 rivals allow 1 crown. These bounds lie within the
    // generator's clamps, so a parsed map's summary agrees with the planets generated for it.
    if (!inRange(planets, 3, 60)) return std::nullopt;
    const int64_t maxRivals = std::min<int64_t>(planets, 7) - 2;
    if (!inRange(rivals, 1, maxRivals)) return std::nullopt;
    if (!inRange(crowns, 0, std::min<int64_t>(5, int64_t(planets) - rivals - 1))) return std::nullopt;
    if (!inRange(density, 0, 100) || !inRange(flag, 0, 1) || !inRange(difficulty, 0, 2))
        return std::nullopt;

    MapSettings settings;
    settings.seed = seed;
    settings.planetCount = int32_t(planets);
    settings.crownCount = int32_t(crowns);
    settings.density = int32_t(density);
    settings.rivalCount = int32_t(rivals);
    settings.mode = modeFromFlag(int32_t(flag));
    settings.difficulty = Difficulty(int32_t(difficulty));
    return MapSpec::fromSettings(settings);
}

std::optional<Planet> parsePlanetPart(std::string_view part) {
    const auto values = splitAt(part, ',');
    // The count is tested before anything is indexed. The six values are name, x, y, owner, ships
    // and production, as in Sol,-5,84,1,32,3.
    if (values.size() != 6 || !isCodeName(values[0], kMaxPlanetName)) return std::nullopt;
    const auto x = parseCodeNumberIn(values[1], -8192, 8192);
    const auto y = parseCodeNumberIn(values[2], -8192, 8192);
    const auto owner = parseCodeNumberIn(values[3], 0, kMaxCodeSeat);
    const auto ships = parseCodeNumberIn(values[4], 0, 999);
    const auto production = parseCodeNumberIn(values[5], 1, 7);
    if (!x || !y || !owner || !ships || !production) return std::nullopt;
    Planet planet;
    planet.name = tildesToSpaces(values[0]);
    planet.x = *x;
    planet.y = *y;
    planet.owner = *owner;
    planet.ships = *ships;
    planet.production = *production;
    return planet;
}

// True when no earlier planet is closer than 64. An offset of (64, 0) gives 4096 and passes; (63,
// 10) gives 3969 + 100 = 4069 and fails. The planet itself must not be in the list yet.
bool farFromAll(const Planet& planet, const std::vector<Planet>& earlier) {
    for (const Planet& other : earlier) {
        const int64_t dx = int64_t(planet.x) - other.x;
        const int64_t dy = int64_t(planet.y) - other.y;
        if (dx * dx + dy * dy < kMinCodeSpacingSquared) return false;
    }
    return true;
}

// The highest seat h when h >= 2 and every seat 1..h owns a planet.
std::optional<int32_t> seatsWithoutGap(const std::vector<Planet>& planets) {
    std::array<bool, kMaxCodeSeat + 1> owns{};
    int32_t highest = 0;
    for (const Planet& planet : planets) {
        // The index is in range because parsePlanetPart limits owners to 0 to kMaxCodeSeat. Slot 0
        // stands for unowned planets and isn't checked below. Owners 0, 1 and 3 fail at seat 2.
        owns[size_t(planet.owner)] = true;
        highest = std::max(highest, planet.owner);
    }
    if (highest < 2) return std::nullopt;
    for (int32_t seat = 1; seat <= highest; ++seat)
        if (!owns[size_t(seat)]) return std::nullopt;
    return highest;
}

std::optional<MapSpec> parseListingCode(std::string_view text) {
    if (text.size() > kMaxListingCodeLength) return std::nullopt;
    const bool withFields = text.starts_with(kListingWithFieldsPrefix);
    if (!withFields && !text.starts_with(kListingPrefix)) return std::nullopt;
    const auto parts = splitAt(text.substr(kListingPrefix.size()), '.');
    if (parts.size() < kMinListingParts || parts.size() > kMaxListingParts) return std::nullopt;

    const auto flag = parseCodeNumberIn(parts[0], 0, 1);
    const auto difficulty = parseCodeNumberIn(parts[1], 0, 2);
    if (!flag || !difficulty || !isCodeName(parts[2], kMaxMapName)) return std::nullopt;

    MapSpec map;
    map.name = tildesToSpaces(parts[2]);
    map.mode = modeFromFlag(*flag);
    map.difficulty = Difficulty(*difficulty);
    for (size_t i = 3; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        // A field part has nine commas and a planet part five, so a planet named H is still read
        // as a planet.
        if (withFields && part.starts_with("H,") && std::count(part.begin(), part.end(), ',') == 9) {
            const auto field = parseFieldText(part);
            if (!field || map.fields.size() >= kMaxCodeFields) return std::nullopt;
            map.fields.push_back(*field);
            continue;
        }
        // A planet after a field fails the whole code; writeListingCode puts all planets first.
        if (!map.fields.empty() || map.planets.size() >= kMaxCodePlanets) return std::nullopt;
        auto planet = parsePlanetPart(part);
        if (!planet || !farFromAll(*planet, map.planets)) return std::nullopt;
        map.planets.push_back(std::move(*planet));
    }
    // The part count alone doesn't ensure three planets, since some parts may be fields. The
    // longer form without a field is refused, as the writer uses the plain prefix then.
    if (map.planets.size() < 3 || (withFields && map.fields.empty())) return std::nullopt;
    const auto highestSeat = seatsWithoutGap(map.planets);
    if (!highestSeat) return std::nullopt;

    // A listing carries no summary numbers, so they are derived from the planets: production 7
    // marks a crown, and a highest seat of 4 means three rivals. Density isn't recorded and gets
    // the default.
    map.planetCount = int32_t(map.planets.size());
    map.crownCount = int32_t(std::count_if(map.planets.begin(), map.planets.end(),
                                           [](const Planet& p) { return p.production == 7; }));
    map.density = 50;
    map.rivalCount = *highestSeat - 1;
    map.generated = false;
    return map;
}

// The planets come as a separate argument because a generated map doesn't hold its own;
// listingCode passes in the generated list.
std::string writeListingCode(const MapSpec& map, const std::vector<Planet>& planets) {
    std::string out(map.fields.empty() ? kListingPrefix : kListingWithFieldsPrefix);
    out += realTimeFlag(map.mode);
    out += '.';
    appendNumber(out, int32_t(map.difficulty));
    out += '.';
    out += spacesToTildes(map.name);
    for (const Planet& planet : planets) {
        out += '.';
        out += spacesToTildes(planet.name);
        for (int32_t value : {planet.x, planet.y, planet.owner, planet.ships, planet.production}) {
            out += ',';
            appendNumber(out, value);
        }
    }
    for (const HazardField& field : map.fields) {
        out += '.';
        out += fieldText(field);
    }
    return out;
}

// Writes the values in the order in which parseSettingsCode indexes them. Seed 5, 7 planets, no
// crowns, density 50, 1 rival, turn-based and difficulty 2 give VD1-5-7-0-50-1-0-2.
std::string writeSettingsCode(const MapSettings& s) {
    std::string out(kSettingsPrefix);
    appendNumber(out, s.seed);
    for (int32_t value : {s.planetCount, s.crownCount, s.density, s.rivalCount}) {
        out += '-';
        appendNumber(out, value);
    }
    out += '-';
    out += realTimeFlag(s.mode);
    out += '-';
    appendNumber(out, int32_t(s.difficulty));
    return out;
}

}  // namespace

// A generated map is written from settings, not from its summary fields, so a new difficulty has
// to be stored in settings too, as withSeats does.
std::string MapSpec::code() const { return generated ? writeSettingsCode(settings) : listingCode(); }

std::string MapSpec::listingCode() const {
    return generated ? writeListingCode(*this, materializePlanets()) : writeListingCode(*this, planets);
}

std::optional<MapSpec> parseMapCode(std::string_view text) {
    // The prefixes differ, so at most one parser can accept a text; a faulty settings code goes on
    // to fail at the listing prefix.
    if (auto map = parseSettingsCode(text)) return map;
    return parseListingCode(text);
}

}  // namespace vandrel
