// Generator settings, the galaxy a match starts from, and its code forms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/records.h"

namespace vandrel {

// The production of a Crown planet.
inline constexpr int32_t kCrownProduction = 7;

struct MapSettings {
    uint32_t seed = 0;
    int32_t planetCount = 7;
    int32_t crownCount = 0;
    int32_t density = 50;
    int32_t rivalCount = 1;
    MatchMode mode = MatchMode::TurnBased;
    Difficulty difficulty = Difficulty::Medium;
    bool operator==(const MapSettings&) const = default;
};

// 7 planets, no crowns, density 50, one rival, turn-based, Medium, a fresh seed.
MapSettings defaultMapSettings();

struct MapSpec {
    std::vector<HazardField> fields;
    std::string name;
    MatchMode mode = MatchMode::TurnBased;
    Difficulty difficulty = Difficulty::Medium;
    int32_t planetCount = 0;
    int32_t crownCount = 0;
    int32_t density = 50;
    int32_t rivalCount = 1;
    MapSettings settings;
    bool generated = false;
    std::vector<Planet> planets;

    static MapSpec fromSettings(const MapSettings& settings);
    std::vector<Planet> materializePlanets() const;
    int maxSeats() const;
    MapSpec withSeats(int count, Difficulty difficulty) const;
    std::string code() const;
    std::string listingCode() const;
    std::string shareLink() const;

    bool operator==(const MapSpec&) const = default;
};

// One draw from a per-thread MT19937 seeded once from the system's random source.
uint32_t newMapSeed();
std::vector<Planet> generatePlanets(const MapSettings& settings);

std::optional<MapSpec> parseMapCode(std::string_view text);
std::optional<MapSpec> parseMapLink(std::string_view text);

}  // namespace vandrel
