/*
 * Improves a parameter vector by playing matches with randomly shifted copies of it. Each
 * generation, evolve() draws noise and maps on the calling thread, scores the copies in parallel,
 * and moves theta by the noise weighted with their ranks. At checkpoints theta goes through
 * heldOutTally, whose score decides whether it becomes the result and whether it joins the league
 * of opponents. Training carries on from the current theta even when a checkpoint was worse, so
 * the returned parameters can be older than the last ones.
 */
#include "evolution.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "optimiser.h"
#include "parallel.h"
#include "params.h"

namespace vandrel {

namespace {

struct SizeGroups {
    std::vector<MapSettings> small, large;
};

SizeGroups bySize(const std::vector<MapSettings>& maps) {
    SizeGroups g;
    for (const MapSettings& m : maps) (m.planetCount <= kSmallMapPlanets ? g.small : g.large).push_back(m);
    return g;
}

}  // namespace

// From 16 to 32 over 5 generations, generation 3 gives 16 + 16 * 2 / 4 = 24. A single generation
// would divide by zero, so it takes the first value.
double scheduled(double first, double last, int gen, int generations) {
    if (generations <= 1) return first;
    return first + (last - first) * double(gen - 1) / double(generations - 1);
}

void League::offer(const std::vector<double>& params, double score) {
    auto at = members.begin();
    while (at != members.end() && at->score >= score) ++at;
    if (size_t(at - members.begin()) >= capacity) return;
    members.insert(at, Member{params, score});
    if (members.size() > capacity) members.pop_back();
}

Tally heldOutTally(const std::vector<double>& params, const EvolutionSettings& s) {
    const VeryHardNet net = prepareNet(unflattenWeights(params));
    // The Medium maps follow the Hard ones in the same sequence, so no map is held out twice.
    const std::vector<MapSettings> maps = eligibleMaps(s.seed + 0x5eed, s.validationMaps + s.validationMedium);
    const auto mediumStart = maps.begin() + s.validationMaps;
    const Tally hard = playSeries(net, SeatPlayer{nullptr, Difficulty::Hard}, {maps.begin(), mediumStart}, s.maxTurns,
                                  s.threads);
    if (s.validationMedium == 0) return hard;
    const Tally medium = playSeries(net, SeatPlayer{nullptr, Difficulty::Medium}, {mediumStart, maps.end()},
                                    s.maxTurns, s.threads);
    Tally both;
    both.wins = hard.wins + medium.wins;
    both.losses = hard.losses + medium.losses;
    both.draws = hard.draws + medium.draws;
    // Each score is an average per match, so it is weighted by its number of games: 300 games
    // against Hard count three times as much as 100 against Medium.
    both.score = (hard.score * hard.games() + medium.score * medium.games()) / both.games();
    return both;
}

const char* heldOutOpponents(const EvolutionSettings& s) { return s.validationMedium > 0 ? "Hard and Medium" : "Hard"; }

EvolutionResult evolve(std::vector<double> theta, const EvolutionSettings& s, Mt19937& rng,
                       const std::function<void(const std::string&)>& log) {
    const SeatPlayer hard{nullptr, Difficulty::Hard}, medium{nullptr, Difficulty::Medium};
    // The held-out maps depend on the settings alone, so all checkpoints meet the same maps and
    // their scores can be compared.
    const auto judge = [&](const std::vector<double>& params) { return heldOutTally(params, s); };
    char line[256];
    // The starting parameters are judged too, and are returned if no checkpoint beats them.
    EvolutionResult result{theta, judge(theta)};
    std::snprintf(line, sizeof line, "generation 0: vs %s %.3f (%d-%d-%d)", heldOutOpponents(s),
                  result.bestTally.winRate(), result.bestTally.wins, result.bestTally.losses, result.bestTally.draws);
    log(line);

    Adam adam;
    std::vector<double> earlier = theta;
    // Holds at least one member even when s.league is 0, and the start goes in at once, so
    // opponent() never takes a remainder by zero.
    League league{size_t(std::max(1, s.league)), {}};
    league.offer(theta, result.bestTally.score);
    const size_t pairs = size_t(s.population / 2);
    for (int gen = 1; gen <= s.generations; ++gen) {
        const double sigma = scheduled(s.sigma, s.sigmaEnd, gen, s.generations);
        adam.rate = scheduled(s.rate, s.rateEnd, gen, s.generations);
        const int mapCount = int(std::lround(scheduled(s.maps, s.mapsEnd, gen, s.generations)));
        // All noise is drawn here, before the parallel part, so the order of draws from rng does
        // not depend on the threads.
        std::vector<std::vector<double>> noise(pairs, std::vector<double>(theta.size()));
        for (auto& eps : noise)
            for (double& e : eps) e = gaussian(rng);
        const std::vector<MapSettings> maps = eligibleMaps(s.seed * 7919u + uint32_t(gen), mapCount);
        // Shares round down and the remainder falls to the other opponent: 16 maps at 75 and 0
        // percent split into 12, 0 and 4. The cap on mediumEnd keeps the two shares from running
        // past the list.
        const size_t split = maps.size() * size_t(s.hardPercent) / 100;
        const size_t mediumEnd = std::min(maps.size(), split + maps.size() * size_t(s.mediumPercent) / 100);
        const std::vector<MapSettings> hardMaps(maps.begin(), maps.begin() + ptrdiff_t(split));
        const std::vector<MapSettings> mediumMaps(maps.begin() + ptrdiff_t(split), maps.begin() + ptrdiff_t(mediumEnd));
        const std::vector<MapSettings> otherMaps(maps.begin() + ptrdiff_t(mediumEnd), maps.end());
        const VeryHardNet earlierNet = prepareNet(unflattenWeights(s.league > 0 ? league.opponent(gen) : earlier));
        // Odd generations play Medium, even ones the earlier network. The player points at
        // earlierNet, which must therefore outlive the parallel loop. As opponent() halves gen,
        // the even generations step through the members one by one.
        const SeatPlayer other = gen % 2 ? medium : SeatPlayer{&earlierNet, Difficulty::VeryHard};
        const SizeGroups hardGroups = bySize(hardMaps), mediumGroups = bySize(mediumMaps), otherGroups = bySize(otherMaps);

        std::vector<double> fitness(pairs * 2);
        parallelFor(fitness.size(), s.threads, [&](size_t c) {
            std::vector<double> params = theta;
            // Candidates 2p and 2p + 1 share noise[p] with opposite signs: 6 adds noise[3], 7
            // subtracts it. Each candidate writes only its own fitness slot, so no lock is needed.
            const double sign = c % 2 ? -1.0 : 1.0;
            for (size_t i = 0; i < params.size(); ++i) params[i] += sign * sigma * noise[c / 2][i];
            const VeryHardNet net = prepareNet(unflattenWeights(params));
            if (s.smallWeight == 1 && mediumMaps.empty()) {  // the plain sum, so earlier tables are made again bit for bit
                const Tally a = playSeriesHere(net, hard, hardMaps, s.maxTurns);
                const Tally b = playSeriesHere(net, other, otherMaps, s.maxTurns);
                fitness[c] = (a.score * double(hardMaps.size()) + b.score * double(otherMaps.size())) / double(maps.size());
                return;
            }
            double sum = 0, weights = 0;
            for (const auto& [group, opponent] :
                 {std::pair{&hardGroups, hard}, std::pair{&mediumGroups, medium}, std::pair{&otherGroups, other}}) {
                const Tally small = playSeriesHere(net, opponent, group->small, s.maxTurns);
                const Tally large = playSeriesHere(net, opponent, group->large, s.maxTurns);
                // Scores per match are turned back into totals by the map count. With smallWeight
                // 2, 4 small maps at 0.5 and 12 large ones at 0.75 give (4 + 9) / (8 + 12) = 0.65.
                sum += s.smallWeight * small.score * double(group->small.size()) + large.score * double(group->large.size());
                weights += s.smallWeight * double(group->small.size()) + double(group->large.size());
            }
            fitness[c] = sum / weights;
        });

        // Centred ranks, then the antithetic estimate of the ascent direction.
        const std::vector<double> rank = centredRanks(fitness);
        std::vector<double> grad(theta.size(), 0.0);
        for (size_t p = 0; p < pairs; ++p) {
            const double w = rank[2 * p] - rank[2 * p + 1];
            // If the plus copy outranks its mirror, w is positive and the noise enters negated:
            // grad points downhill, for an optimiser that steps against it. Pairs that rank
            // equally add nothing.
            for (size_t i = 0; i < theta.size(); ++i) grad[i] -= w * noise[p][i] / (double(pairs) * sigma);
        }
        adam.step(theta, grad);
        double mean = 0;
        for (double f : fitness) mean += f / double(fitness.size());
        std::snprintf(line, sizeof line, "generation %d: mean fitness %.3f", gen, mean);
        log(line);

        if (gen % s.checkpointEvery == 0 || gen == s.generations) {
            const Tally t = judge(theta);
            // Compares the score, not the win rate that is logged; on a tie the older checkpoint
            // stays.
            const bool better = t.score > result.bestTally.score;
            std::snprintf(line, sizeof line, "generation %d: vs %s %.3f (%d-%d-%d)%s", gen, heldOutOpponents(s),
                          t.winRate(), t.wins, t.losses, t.draws, better ? ", best so far" : "");
            log(line);
            if (better) result = {theta, t};
            // Replaced even by a worse checkpoint, since without a league the opponent is simply
            // the latest one.
            earlier = theta;
            league.offer(theta, t.score);
        }
    }
    return result;
}

}  // namespace vandrel
