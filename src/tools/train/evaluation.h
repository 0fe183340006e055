#pragma once

#include <cstdint>
#include <vector>

#include "training_match.h"

namespace vandrel {

struct Tally {
    int wins = 0, losses = 0, draws = 0;
    double score = 0;  // wins + draws / 2 + a small share of the material left, per match
    int games() const { return wins + losses + draws; }
    double winRate() const { return games() ? double(wins) / games() : 0; }
};

// The network plays `maps` twice each, once from either seat, against the opponent.
Tally playSeries(const VeryHardNet& net, SeatPlayer opponent, const std::vector<MapSettings>& maps, int64_t maxTurns,
                 unsigned threads);
// The same, one game after another on this thread.
Tally playSeriesHere(const VeryHardNet& net, SeatPlayer opponent, const std::vector<MapSettings>& maps,
                     int64_t maxTurns);

std::vector<MapSettings> eligibleMaps(uint32_t seed, int count);

}  // namespace vandrel
