// The pieces of the deterministic galaxy generator that tests and benchmarks look into:
// the clamped settings and field geometry, cell positions, and generation on a given engine.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "mapgen/map_spec.h"
#include "sim/random.h"
#include "sim/records.h"

namespace vandrel {

inline constexpr int32_t kMinPlanets = 3;
inline constexpr int32_t kMaxPlanets = 60;
inline constexpr int32_t kMaxCrowns = 5;
// Planets of a generated map are never closer than this.
inline constexpr int32_t kPlanetSpacing = 97;
// Rows of a large layout are at most 968 / 97 + 1 = 10, so its cells number at most
// 240 + 9; a small layout has 15.
inline constexpr int32_t kMaxGridCells = 256;

struct MapGeometry {
    // Clamped settings.
    int32_t planets = 0;
    int32_t rivals = 0;
    int32_t crowns = 0;
    int32_t density = 0;
    bool large = false;
    // Candidate positions: equal to `planets` for a small layout, more for a large one.
    int32_t candidates = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t xStep = 0;
    int32_t yStep = 0;
    int32_t xOrigin = 0;
    int32_t yOrigin = 0;
    int32_t rows = 0;
    int32_t cols = 0;
    bool operator==(const MapGeometry&) const = default;
};

struct CellPosition {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const CellPosition&) const = default;
};

MapGeometry mapGeometry(const MapSettings& settings);
// The same from the two powers it takes from std::pow, for the clamped density e:
// w = 2^((100 - e) / 50) and the small layout's scale 2^((50 - e) / 100).
MapGeometry mapGeometryFromPowers(const MapSettings& settings, double w, double smallScale);
// Cell c lies in column c / rows and row c mod rows.
CellPosition cellPosition(const MapGeometry& geometry, int32_t cell);

// The names of the neutral planets, in the order they are handed out.
extern const std::array<const char*, 58> kPlanetNames;

// generatePlanets on an engine the caller has seeded; leaves the engine after the last draw.
std::vector<Planet> generatePlanetsWith(const MapSettings& settings, Mt19937& rng);
// How many engine outputs generatePlanets consumes for these settings.
int64_t generatorDraws(const MapSettings& settings);

}  // namespace vandrel
