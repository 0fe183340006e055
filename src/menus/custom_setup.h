// The values of one custom-game set-up and the limits that tie them together.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "mapgen/map_spec.h"
#include "sim/records.h"

namespace vandrel {

struct CustomSetup {
    bool roomMode = false;               // creates an online room instead of a local match
    std::optional<MapSpec> chosenMap;    // none: a random map
    std::vector<Planet> previewPlanets;  // the chosen map's planets, for its thumbnail
    int32_t planetCount = 7;
    int32_t crownCount = 0;
    int32_t density = 50;
    MatchMode mode = MatchMode::TurnBased;
    int32_t aiPlayers = 1;
    Difficulty difficulty = Difficulty::Medium;
    int32_t chosenMapSeats = 0;
    int32_t savedAiPlayers = 1;
    Difficulty savedDifficulty = Difficulty::Medium;
};

// The defaults of the room form: no AI players.
CustomSetup roomSetupDefaults();

bool veryHardAllowed(const CustomSetup& setup);
Difficulty effectiveDifficulty(const CustomSetup& setup);
int minAi(const CustomSetup& setup);
int maxAi(const CustomSetup& setup);
int maxCrowns(const CustomSetup& setup);

// Steps the planet count by d (-1 or +1) and lowers the AI players and Crowns to fit.
void changePlanetCount(CustomSetup& setup, int d);
// Chooses a saved or handed-in map, or none to return to a random map.
void chooseMap(CustomSetup& setup, const std::optional<MapSpec>& map);

}  // namespace vandrel
