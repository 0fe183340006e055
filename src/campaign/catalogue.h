// The campaign's fixed catalogue: four universes of ranked levels, each a generated galaxy whose
// seed, size and reference time are fixed here, and the points a result is worth.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapgen/map_spec.h"
#include "sim/game_state.h"
#include "sim/records.h"

namespace vandrel {

inline constexpr int32_t kUniverseCount = 4;

struct LevelKey {
    int32_t universe = 1;
    int32_t level = 1;
    bool operator==(const LevelKey&) const = default;
};

// universe in the low 32 bits, level in the high ones.
uint64_t packLevelKey(LevelKey key);
// 1003 for universe 3, the universe number otherwise; and back (0 for an unknown code).
int32_t universeCode(int32_t universe);
int32_t universeFromCode(int32_t code);

// The operations below raise std::out_of_range ("Unknown campaign universe" or
// "Unknown campaign level") for a key outside the catalogue.
int32_t levelCount(int32_t universe);
uint32_t levelSeed(LevelKey key);
MapSettings levelSettings(LevelKey key, uint32_t seed);
std::vector<Planet> levelPlanets(LevelKey key);
int32_t referenceTurns(LevelKey key);

// A fresh turn-based state of the level at the difficulty, without hazard fields.
GameState levelState(LevelKey key, Difficulty difficulty);

// Hundredths of a point: the reference time over the turns taken, times 100, rounded half up.
int64_t levelPoints(LevelKey key, int64_t turns);
// 10556 -> "105.56", 10500 -> "105", 10505 -> "105.05".
std::string pointsText(int64_t hundredths);
// The turns to beat next and what beating them is worth, for a best of `bestTurns` and a
// target the server suggests (0 when none).
int64_t replayTarget(LevelKey key, int64_t bestTurns, int64_t serverTarget);
int64_t gain(LevelKey key, int64_t bestTurns, int64_t serverTarget);

// The universe's line under its tabs, and the summary line for the level played next.
const char* universeSubtitle(int32_t universe);
std::string universeSummary(int32_t universe, int32_t nextLevel);

}  // namespace vandrel
