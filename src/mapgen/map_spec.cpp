/*
 * Creates map specs and changes how many rivals they seat. A generated map keeps only its
 * settings, and its planets are rebuilt each time they are needed; other maps hold their own list.
 * withSeats turns the first kind into the second when the number of rivals changes, because the
 * settings no longer describe the result.
 */
#include "mapgen/map_spec.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "mapgen/generator.h"
#include "mapgen/seating.h"

namespace vandrel {

namespace {

constexpr int kMaxSeats = 59;

std::string sectorName(uint32_t seed) {
    // Seven characters of text, eight hex digits and the terminator fill the 16 exactly.
    char text[16];
    std::snprintf(text, sizeof text, "Sector %08X", unsigned(seed));
    return text;
}

// The rival seats the map really has. A generated map's summary keeps the settings as
// given, which the generator clamps.
int32_t seatedRivals(const MapSpec& map) {
    return map.generated ? mapGeometry(map.settings).rivals : map.rivalCount;
}

}  // namespace

MapSettings defaultMapSettings() {
    MapSettings settings;
    settings.seed = newMapSeed();
    settings.planetCount = 7;
    settings.crownCount = 0;
    settings.density = 50;
    settings.rivalCount = 1;
    settings.mode = MatchMode::TurnBased;
    settings.difficulty = Difficulty::Medium;
    return settings;
}

uint32_t newMapSeed() {
    thread_local Mt19937 rng{std::random_device{}()};
    return uint32_t(rng());
}

MapSpec MapSpec::fromSettings(const MapSettings& settings) {
    MapSpec map;
    map.name = sectorName(settings.seed);
    map.mode = settings.mode;
    map.difficulty = settings.difficulty;
    map.planetCount = settings.planetCount;
    map.crownCount = settings.crownCount;
    map.density = settings.density;
    map.rivalCount = settings.rivalCount;
    map.settings = settings;
    map.generated = true;
    return map;
}

std::vector<Planet> MapSpec::materializePlanets() const {
    return generated ? generatePlanets(settings) : planets;
}

// Adds the unowned planets that aren't crowns to the seats already taken: 7 planets with one rival
// and 2 crowns give 2 + 3 = 5.
int MapSpec::maxSeats() const {
    const std::vector<Planet> all = materializePlanets();
    const auto freeHomes = std::count_if(all.begin(), all.end(), [](const Planet& p) {
        return p.owner == 0 && p.production != kCrownProduction;
    });
    return int(std::min<int64_t>(kMaxSeats, int64_t(seatedRivals(*this)) + 1 + freeHomes));
}

MapSpec MapSpec::withSeats(int count, Difficulty newDifficulty) const {
    MapSpec result = *this;
    result.difficulty = newDifficulty;
    const int32_t rivalsNow = seatedRivals(*this);
    // With the rivals unchanged the map stays generated, and its settings take the difficulty
    // because code() writes those.
    if (count == rivalsNow) {
        if (generated) result.settings.difficulty = newDifficulty;
        return result;
    }
    const int64_t highestSeat = int64_t(count) + 1;
    std::vector<Planet> seated = materializePlanets();
    for (Planet& planet : seated)
        if (planet.owner > highestSeat) planet.owner = 0;
    // Built after surplus seats are freed, so that their planets no longer count as owned in the
    // distances.
    FarthestSeating seating(seated);
    for (int64_t seat = int64_t(rivalsNow) + 2; seat <= highestSeat; ++seat) {
        const auto home = seating.farthest(seated, [&](size_t i) {
            return seated[i].owner == 0 && seated[i].production != kCrownProduction;
        });
        if (!home) {
            // When no eligible planet is left, the result has an empty planet list.
            seated.clear();
            break;
        }
        seated[*home].owner = int32_t(seat);
        seating.taken(seated, *home);
    }
    result.planets = std::move(seated);
    result.generated = false;
    result.rivalCount = count;
    return result;
}

}  // namespace vandrel
