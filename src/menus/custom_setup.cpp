/*
 * Keeps the values of a set-up within limits that depend on each other: planets or map seats bound
 * the AI players, and planets and AI players together bound the Crowns. The limits are computed
 * afresh from the set-up at each call, so a change must be followed by lowering whatever depends
 * on it.
 */
#include "menus/custom_setup.h"

#include <algorithm>

#include "mapgen/generator.h"

namespace vandrel {

namespace {

constexpr int kMostAi = 5;
constexpr int kVeryHardFewestPlanets = 5;
constexpr int kVeryHardMostPlanets = 15;
constexpr int kVeryHardMostCrowns = 2;

// Seats a set-up keeps apart from the AI: the player, and in a room the second player too.
int reservedSeats(const CustomSetup& setup) { return setup.roomMode ? 2 : 1; }

// The minimum is applied last and so wins where a map's seats leave maxAi below minAi, a case
// std::clamp does not permit.
int clampAi(const CustomSetup& setup, int value) { return std::max(minAi(setup), std::min(value, maxAi(setup))); }

}  // namespace

CustomSetup roomSetupDefaults() {
    CustomSetup setup;
    setup.roomMode = true;
    setup.aiPlayers = 0;
    setup.savedAiPlayers = 0;
    return setup;
}

bool veryHardAllowed(const CustomSetup& setup) {
    if (setup.roomMode || setup.aiPlayers != 1) return false;
    const MapSpec* map = setup.chosenMap ? &*setup.chosenMap : nullptr;
    if (map && (!map->generated || map->rivalCount != 1)) return false;
    MatchMode mode = map ? map->mode : setup.mode;
    int planets = map ? map->planetCount : setup.planetCount;
    int crowns = map ? map->crownCount : setup.crownCount;
    return mode == MatchMode::TurnBased && planets >= kVeryHardFewestPlanets && planets <= kVeryHardMostPlanets &&
           crowns <= kVeryHardMostCrowns;
}

// The chosen difficulty stays in the set-up, so VeryHard returns by itself once the limits allow
// it again.
Difficulty effectiveDifficulty(const CustomSetup& setup) {
    if (setup.difficulty == Difficulty::VeryHard && !veryHardAllowed(setup)) return Difficulty::Hard;
    return setup.difficulty;
}

int minAi(const CustomSetup& setup) { return setup.roomMode ? 0 : 1; }

// With 7 planets there are 6 seats: 5 AI players in a local match, 4 in a room.
int maxAi(const CustomSetup& setup) {
    int seats = setup.chosenMap ? setup.chosenMapSeats : setup.planetCount - 1;
    return std::min(kMostAi, seats - reservedSeats(setup));
}

int maxCrowns(const CustomSetup& setup) {
    return std::min(kMaxCrowns, setup.planetCount - setup.aiPlayers - reservedSeats(setup));
}

void changePlanetCount(CustomSetup& setup, int d) {
    setup.planetCount = std::clamp(setup.planetCount + d, kMinPlanets, kMaxPlanets);
    // AI players are lowered before Crowns because maxCrowns counts them. From 7 planets to 6 with
    // 5 AI players in a local match, the AI drops to 4, which leaves room for 1 Crown rather than
    // 0.
    setup.aiPlayers = std::min(setup.aiPlayers, maxAi(setup));
    setup.crownCount = std::min(setup.crownCount, maxCrowns(setup));
}

void chooseMap(CustomSetup& setup, const std::optional<MapSpec>& map) {
    // Choosing the same map again keeps the AI count and difficulty changed since.
    if (map && setup.chosenMap && map->code() == setup.chosenMap->code()) return;
    // Saved only when leaving the random map; going from map to map must not overwrite these with
    // a map's values.
    if (!setup.chosenMap) {
        setup.savedAiPlayers = setup.aiPlayers;
        setup.savedDifficulty = setup.difficulty;
    }
    setup.chosenMap = map;
    setup.previewPlanets = map ? map->materializePlanets() : std::vector<Planet>{};
    // Must be set before clampAi, whose upper limit reads it.
    setup.chosenMapSeats = map ? map->maxSeats() : 0;
    if (map) {
        // In a room the second player takes the place of one rival: 3 rivals become 2 AI players.
        setup.aiPlayers = clampAi(setup, map->rivalCount - (setup.roomMode ? 1 : 0));
        setup.difficulty = map->difficulty;
    } else {
        setup.aiPlayers = setup.savedAiPlayers;
        setup.difficulty = setup.savedDifficulty;
    }
}

}  // namespace vandrel
