// The value records the whole game exchanges.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vandrel {

using Seat = int32_t;

enum class MatchMode : int32_t { RealTime = 0, TurnBased = 1 };
enum class Difficulty : int32_t { Easy = 0, Medium = 1, Hard = 2, VeryHard = 3 };

const char* difficultyName(Difficulty difficulty);

struct Planet {
    std::string name;
    int32_t x = 0;
    int32_t y = 0;
    int32_t owner = 0;
    int32_t ships = 0;
    int32_t production = 0;
    bool operator==(const Planet&) const = default;
};

struct Fleet {
    int32_t seat = 0;
    uint64_t source = 0;
    uint64_t target = 0;
    int32_t ships = 0;
    int64_t launchTick = 0;
    int64_t arrivalTick = 0;
    bool operator==(const Fleet&) const = default;
};

struct FleetOrder {
    int32_t seat = 0;
    uint64_t source = 0;
    uint64_t target = 0;
    int32_t ships = 0;
    bool operator==(const FleetOrder&) const = default;
};

struct HazardField {
    std::string id;
    std::string name;
    std::string kind;  // "asteroids" or "vortex": the look only
    int32_t x = 0;
    int32_t y = 0;
    int32_t radius = 1;
    // Percent of the way to the centre that a route is drawn at the middle of its chord; 0 leaves
    // it straight.
    int32_t pull = 0;
    // 0 means no core; otherwise a route that meets this circle ends there and is lost.
    int32_t coreRadius = 0;
    // Percent of a fleet's ships charged on entry; with 0 the field yields no crossing.
    int32_t loss = 0;
    bool operator==(const HazardField&) const = default;
};

struct Vec2d {
    double x = 0;
    double y = 0;
    bool operator==(const Vec2d&) const = default;
};

struct FieldCrossing {
    // Ticks from launch, at least 1 as buildRoute fills it.
    int32_t tickOffset = 0;
    uint64_t fieldIndex = 0;
    bool operator==(const FieldCrossing&) const = default;
};

// distances[i] is the path length from the start to points[i], so both lists have equal length and
// distances begins at 0. On a lost route, crossings and travelTicks cover only the part up to the
// core.
struct Route {
    std::vector<Vec2d> points;
    std::vector<double> distances;
    std::vector<FieldCrossing> crossings;
    int32_t travelTicks = 0;
    bool lost = false;
};

struct Impact {
    Fleet fleet;  // as it landed, ships after field losses
    int32_t previousOwner = 0;
    bool repelled = false;
    bool operator==(const Impact&) const = default;
};

}  // namespace vandrel
