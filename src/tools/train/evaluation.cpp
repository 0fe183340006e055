/*
 * Measures a network by playing it against an opponent on a list of maps, once from each seat, so
 * that neither side gains from a favourable start. playOne plays a match and restates the result
 * from the network's side, and tally sums the outcomes. playSeries spreads the matches over
 * threads, while playSeriesHere serves callers that are already running on a worker thread.
 */
#include "evaluation.h"

#include "parallel.h"

namespace vandrel {

namespace {

struct Outcome {
    int result = 0;  // 1 win, 0 draw, -1 loss for the network
    double share = 0;
};

Outcome playOne(const VeryHardNet& net, SeatPlayer opponent, const MapSettings& map, bool netFirst,
                int64_t maxTurns) {
    const SeatPlayer mine{&net, Difficulty::VeryHard};
    const TrainingMatchResult r = netFirst ? playTrainingMatch(map, mine, opponent, maxTurns)
                                           : playTrainingMatch(map, opponent, mine, maxTurns);
    const int32_t netSeat = netFirst ? 1 : 2;
    Outcome o;
    o.result = r.winner == 0 ? 0 : (r.winner == netSeat ? 1 : -1);
    // The match reports the share of seat 1, so it is turned round when the network sat in seat 2.
    o.share = netFirst ? r.shareOfSeat1 : 1 - r.shareOfSeat1;
    return o;
}

Tally tally(const std::vector<Outcome>& outcomes) {
    Tally t;
    for (const Outcome& o : outcomes) {
        if (o.result > 0) ++t.wins;
        else if (o.result < 0) ++t.losses;
        else ++t.draws;
        // A draw with a share of 0.4 scores 0.5 + 0.25 * 0.4 = 0.6. The share separates networks
        // that win equally often.
        t.score += (o.result > 0 ? 1.0 : o.result == 0 ? 0.5 : 0.0) + 0.25 * o.share;
    }
    if (!outcomes.empty()) t.score /= double(outcomes.size());
    return t;
}

}  // namespace

std::vector<MapSettings> eligibleMaps(uint32_t seed, int count) {
    std::vector<MapSettings> maps;
    for (int i = 0; i < count; ++i) maps.push_back(eligibleMap(seed * 2246822519u + uint32_t(i) * 3266489917u + 1u));
    return maps;
}

Tally playSeries(const VeryHardNet& net, SeatPlayer opponent, const std::vector<MapSettings>& maps, int64_t maxTurns,
                 unsigned threads) {
    std::vector<Outcome> outcomes(maps.size() * 2);
    parallelFor(outcomes.size(), threads, [&](size_t i) {
        // Games 2k and 2k + 1 use map k: game 5 is map 2 with the network in seat 2. Each game
        // writes only its own slot.
        outcomes[i] = playOne(net, opponent, maps[i / 2], i % 2 == 0, maxTurns);
    });
    return tally(outcomes);
}

Tally playSeriesHere(const VeryHardNet& net, SeatPlayer opponent, const std::vector<MapSettings>& maps,
                     int64_t maxTurns) {
    std::vector<Outcome> outcomes;
    for (size_t i = 0; i < maps.size() * 2; ++i) outcomes.push_back(playOne(net, opponent, maps[i / 2], i % 2 == 0, maxTurns));
    return tally(outcomes);
}

}  // namespace vandrel
