// The arena's figures per level, as a table or as one JSON object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/arena/arena_match.h"
#include "tools/arena/arena_options.h"
#include "tools/arena/arena_run.h"

namespace vandrel {

struct LevelFigures {
    Difficulty level = Difficulty::Easy;
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t draws = 0;
    double winRate = 0;
    double ciLow = 0;
    double ciHigh = 0;
    double meanLength = 0;  // turns, or seconds in real time
    double medianMicros = 0;
    double p99Micros = 0;
    double maxMicros = 0;
};

struct Interval {
    double low = 0;
    double high = 0;
};

// The Wilson score interval at 95% for `wins` out of `games`.
Interval wilsonInterval(int64_t wins, int64_t games);

// One entry per distinct level of the options, in their order. A level takes part in a game
// when it holds a seat; it wins when the winner's seat is one of its seats.
std::vector<LevelFigures> levelFigures(const ArenaOptions& options, const std::vector<ArenaMatchResult>& results);

std::string arenaTable(const ArenaOptions& options, const std::vector<LevelFigures>& figures);
// One line per level of the catalogue: universe, level, reference turns, planets, rivals,
// Crowns and the level's listing code.
std::string levelListing();
// One line per level played: won or not, turns against the reference, points.
std::string campaignTable(const ArenaOptions& options, const std::vector<CampaignLevelResult>& results);

std::string arenaJson(const ArenaOptions& options, const std::vector<LevelFigures>& figures);

}  // namespace vandrel
