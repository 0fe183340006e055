/*
 * Plays Hard against itself and turns each planned turn into labelled samples.
 * collectDemonstrations runs the matches in parallel and observes the orders of each turn; addRows
 * builds the network's inputs for that state and makes one sample per owned planet, labelled
 * through nearestAction.
 */
#include "demonstrations.h"

#include <cstdlib>

#include "parallel.h"
#include "sim/random.h"
#include "training_match.h"

namespace vandrel {

int nearestAction(const VeryHardInputs& in, int i, uint64_t target, int32_t ships) {
    const size_t base = (size_t(i) * size_t(in.n) + size_t(target)) * kVhVariants;
    int best = 0;
    int64_t bestGap = 0;
    for (int m = 0; m < kVhVariants; ++m) {
        if (!in.valid[base + size_t(m)]) continue;
        const int64_t gap = std::llabs(int64_t(in.amounts[base + size_t(m)]) - ships);
        // Actions start at 1, so best == 0 means that no valid variant has been seen yet. The
        // comparison is strict, so of two equally near amounts the lower variant wins.
        if (best == 0 || gap < bestGap) {
            // Four actions per target, after 0 for no order: target 3 with variant 2 is 4 * 3 + 1
            // + 2 = 15.
            best = int(4 * target + 1 + uint64_t(m));
            bestGap = gap;
        }
    }
    return best;
}

namespace {

void addRows(const GameState& planned, int32_t seat, const std::vector<Fleet>& orders, std::vector<RowSample>& out) {
    GameState state = planned;
    VeryHardInputs in;
    in.travel = travelTable(state);
    buildInputs(state, seat, in);
    const int n = in.n;
    for (int i = 0; i < n; ++i) {
        if (state.planets[size_t(i)].owner != seat) continue;
        const uint8_t* valid = &in.valid[size_t(i) * size_t(n) * kVhVariants];
        bool anyValid = false;
        for (size_t a = 0; a < size_t(n) * kVhVariants; ++a) anyValid = anyValid || valid[a];
        // With no valid variant there was nothing to choose, so the planet gives no sample.
        if (!anyValid) continue;
        RowSample sample;
        sample.n = n;
        sample.features.assign(in.features.begin() + ptrdiff_t(size_t(i) * size_t(n)),
                               in.features.begin() + ptrdiff_t(size_t(i + 1) * size_t(n)));
        sample.valid.assign(valid, valid + size_t(n) * kVhVariants);
        for (const Fleet& f : orders)
            if (f.source == uint64_t(i) && f.seat == seat) {
                // Stays 0 when the planet sent nothing, or when its first order's target has no
                // valid variant.
                sample.action = nearestAction(in, i, f.target, f.ships);
                break;
            }
        out.push_back(std::move(sample));
    }
}

}  // namespace

std::vector<RowSample> collectDemonstrations(uint32_t seed, int games, unsigned threads) {
    std::vector<std::vector<RowSample>> perGame(static_cast<size_t>(games));
    parallelFor(size_t(games), threads, [&](size_t g) {
        const TurnObserver observe = [&](const GameState& state, int32_t seat, const std::vector<Fleet>& orders) {
            // Each game appends to its own list, so no lock is needed, and joining the lists by
            // game number keeps the sample order independent of which match ends first.
            addRows(state, seat, orders, perGame[g]);
        };
        const SeatPlayer hard{nullptr, Difficulty::Hard};
        playTrainingMatch(eligibleMap(seed ^ uint32_t(g * 2654435761u)), hard, hard, 200, observe);
    });
    std::vector<RowSample> all;
    for (auto& rows : perGame)
        for (RowSample& r : rows) all.push_back(std::move(r));
    return all;
}

}  // namespace vandrel
