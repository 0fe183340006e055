/*
 * Turns a game state into network inputs for every ordered source-target pair, runs a network with
 * two tanh layers over each source's row, and samples one action per source planet. The move
 * function takes both passes through the same steps: build inputs, compute all rows, then launch,
 * so a pass's launches first show up in the next pass's inputs. In a row, action 0 means do
 * nothing and action 4 * j + 1 + m sends variant m to planet j. Pair tables are flat at i * n + j,
 * with kVhVariants slots per pair for amounts and validity, and the literal 4 must match that
 * constant.
 */
#include "very_hard_reference.h"

#include <algorithm>
#include <cfloat>
#include <climits>

#include "sim/random.h"

namespace vandrel::test {

namespace {

float scaled(int64_t value, float by) { return float(value) / by; }

}  // namespace

VeryHardInputs plainInputs(GameState& state, int32_t seat) {
    const int n = int(state.planets.size());
    VeryHardInputs in;
    in.n = n;
    in.travel.resize(size_t(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) in.travel[size_t(i) * n + j] = state.travelTicks(uint64_t(i), uint64_t(j));
    in.features.resize(size_t(n) * n);
    in.amounts.assign(size_t(n) * n * kVhVariants, 0);
    in.valid.assign(size_t(n) * n * kVhVariants, 0);

    // These sums count every fleet in flight, however late it lands; any seat other than `seat`
    // counts as enemy.
    std::vector<int64_t> ownIncoming(n, 0), enemyIncoming(n, 0);
    std::vector<std::vector<const Fleet*>> incoming(n);
    for (const Fleet& f : state.fleets) {
        (f.seat == seat ? ownIncoming : enemyIncoming)[f.target] += f.ships;
        incoming[f.target].push_back(&f);
    }
    // The loop below stops at the first late fleet, so the lists must be in arrival order. Ties
    // keep the order of state.fleets, which decides fights: against a neutral 5, seat 1's 6 then
    // seat 2's 4 leaves seat 2 with 3, the reverse leaves seat 1 with 5.
    for (auto& list : incoming)
        std::stable_sort(list.begin(), list.end(),
                         [](const Fleet* a, const Fleet* b) { return a->arrivalTick < b->arrivalTick; });

    const int64_t tick = state.tick;
    for (int i = 0; i < n; ++i) {
        const Planet& source = state.planets[size_t(i)];
        const bool ownsSource = source.owner == seat;
        const int32_t s = source.ships;
        for (int j = 0; j < n; ++j) {
            const Planet& target = state.planets[size_t(j)];
            const int64_t t = in.travel[size_t(i) * n + j];
            // Target j at the fleet's arrival.
            int32_t owner = target.owner;
            // prev is the last tick whose production is already counted.
            int64_t ships = target.ships, ownLanded = 0, enemyLanded = 0, prev = tick;
            for (const Fleet* f : incoming[size_t(j)]) {
                if (f->arrivalTick > tick + t) break;
                // Owned planets produce on multiples of 20, counted up to the tick before landing:
                // prev 35 and arrival 61 give 60 / 20 - 35 / 20 = 2. The clamp covers a fleet
                // landing on the current tick, where 39 / 20 - 40 / 20 would be -1.
                if (owner != 0)
                    ships += std::max<int64_t>(0, (f->arrivalTick - 1) / 20 - prev / 20) * target.production;
                if (owner == f->seat) {
                    ships += f->ships;
                } else if (f->ships > ships) {
                    owner = f->seat;
                    ships = f->ships - ships;
                } else {
                    // A tie lands here too: 5 against 5 leaves the holder in place with 0 ships.
                    ships -= f->ships;
                }
                (f->seat == seat ? ownLanded : enemyLanded) += f->ships;
                // Stopping one tick short leaves the landing tick's production to whoever holds
                // the planet after the fight.
                prev = f->arrivalTick - 1;
            }
            // With t = 0 the span would run backwards and could take a production away.
            if (t != 0 && owner != 0) ships += ((tick + t - 1) / 20 - prev / 20) * target.production;

            // A feature's index is the column of w1 that weighs it, so the order is fixed by the
            // weights.
            VhFeatureVector& x = in.features[size_t(i) * n + j];
            x[0] = ownsSource ? 1.0f : 0.0f;
            x[1] = target.owner == seat ? 1.0f : 0.0f;
            x[2] = target.owner == 0 ? 1.0f : 0.0f;
            x[3] = scaled(s, 64.0f);
            x[4] = scaled(target.ships, 64.0f);
            x[5] = scaled(source.production, 7.0f);
            x[6] = scaled(target.production, 7.0f);
            x[7] = scaled(t, 100.0f);
            x[8] = scaled(ownIncoming[size_t(i)], 64.0f);
            x[9] = scaled(enemyIncoming[size_t(i)], 64.0f);
            x[10] = scaled(ownIncoming[size_t(j)], 64.0f);
            x[11] = scaled(enemyIncoming[size_t(j)], 64.0f);
            x[12] = scaled(ownLanded, 64.0f);
            x[13] = scaled(enemyLanded, 64.0f);
            x[14] = owner == seat ? 1.0f : 0.0f;
            x[15] = scaled(ships, 64.0f);
            x[16] = i == j ? 1.0f : 0.0f;
            x[17] = scaled(tick, 4000.0f);

            // For s = 30 this gives 7, 15, the projected garrison + 1, and 30. The floor of 1 lets
            // a one-ship planet still send.
            const int64_t variants[kVhVariants] = {std::max(1, s / 4), std::max(1, s / 2), ships + 1, s};
            for (int m = 0; m < kVhVariants; ++m) {
                const size_t at = (size_t(i) * n + j) * kVhVariants + m;
                // Capping cannot alter a usable amount, since validity tests the uncapped value
                // against s.
                in.amounts[at] = int32_t(std::min<int64_t>(variants[m], INT32_MAX));
                bool ok = ownsSource && i != j && variants[m] >= 1 && variants[m] <= s;
                // An amount equal to an earlier variant is dropped, so one launch never gets two
                // shares of the probability; s = 1 keeps only variant 0.
                for (int e = 0; e < m; ++e) ok = ok && variants[e] != variants[m];
                in.valid[at] = ok ? 1 : 0;
            }
        }
    }
    return in;
}

std::vector<float> plainRowProbabilities(const VeryHardWeights& w, const VeryHardInputs& in, int i) {
    const int n = in.n;
    std::vector<float> prob(size_t(4 * n + 1), 0.0f);
    const auto valid = [&](int j, int m) { return in.valid[(size_t(i) * n + j) * kVhVariants + m] != 0; };
    bool any = false;
    for (int j = 0; j < n; ++j)
        for (int m = 0; m < kVhVariants; ++m) any = any || valid(j, m);
    // Without this exit, prob[0] would stay below 1 and the rest of the mass would belong to no
    // action.
    if (!any) {
        prob[0] = 1.0f;
        return prob;
    }
    float pooled[kVhHidden] = {};
    float maxLogit = -FLT_MAX;
    for (int j = 0; j < n; ++j) {
        const VhFeatureVector& x = in.features[size_t(i) * n + j];
        float h1[kVhHidden], h2[kVhHidden];
        for (int k = 0; k < kVhHidden; ++k) {
            float z = w.b1[k];
            for (int f = 0; f < kVhFeatures; ++f) z += w.w1[k][f] * x[size_t(f)];
            h1[k] = vhTanh(z);
        }
        for (int k = 0; k < kVhHidden; ++k) {
            float z = w.b2[k];
            for (int u = 0; u < kVhHidden; ++u) z += w.w2[k][u] * h1[u];
            h2[k] = vhTanh(z);
            // The pool takes in every target, including the source itself and pairs with no valid
            // variant.
            pooled[k] += h2[k];
        }
        for (int m = 0; m < kVhVariants; ++m) {
            if (!valid(j, m)) continue;
            float logit = w.b3[m];
            for (int k = 0; k < kVhHidden; ++k) logit += w.w3[m][k] * h2[k];
            // The slot holds the raw logit until the softmax below overwrites it.
            prob[size_t(4 * j + 1 + m)] = logit;
            maxLogit = std::max(maxLogit, logit);
        }
    }
    float v = w.bn;
    for (int k = 0; k < kVhHidden; ++k) v += w.wn[k] * (pooled[k] / float(n));
    // The pooled value v splits the row between waiting and acting: v = 0 gives one half each.
    prob[0] = 1.0f / (1.0f + plainExp(-v));
    const float actShare = 1.0f / (1.0f + plainExp(v));
    float total = 0.0f;
    for (int j = 0; j < n; ++j)
        for (int m = 0; m < kVhVariants; ++m)
            if (valid(j, m)) {
                float& p = prob[size_t(4 * j + 1 + m)];
                // Subtracting the largest logit keeps exponents at or below 0, so nothing
                // overflows and total stays near 1 or above. Logits 2 and 1 become about 1 and
                // 0.37, or shares of 0.73 and 0.27 of actShare.
                p = plainExp(p - maxLogit);
                total += p;
            }
    for (int j = 0; j < n; ++j)
        for (int m = 0; m < kVhVariants; ++m)
            if (valid(j, m)) {
                float& p = prob[size_t(4 * j + 1 + m)];
                p = p * actShare / total;
            }
    return prob;
}

void plainVeryHardMove(GameState& state, int32_t seat, const VeryHardWeights& weights,
                       std::vector<float>& probabilities) {
    Mt19937 rng(veryHardSeed(state, seat));
    for (int pass = 0; pass < 2; ++pass) {
        const VeryHardInputs in = plainInputs(state, seat);
        const int n = in.n;
        std::vector<std::vector<float>> rows;
        for (int i = 0; i < n; ++i) rows.push_back(plainRowProbabilities(weights, in, i));
        for (int i = 0; i < n; ++i) {
            const std::vector<float>& p = rows[size_t(i)];
            probabilities.insert(probabilities.end(), p.begin(), p.end());
            // Dividing by 2^32 gives u in [0, 1). Each row draws once, even one that can only
            // wait, so later rows keep their place in the sequence.
            double u = double(uint32_t(rng())) / 4294967296.0;
            size_t chosen = 0;
            for (size_t a = 0; a < p.size(); ++a) {
                // Skipping zeros keeps invalid actions out, and chosen stays on the last possible
                // action if rounding leaves u at 0 or above. With 0.5, 0, 0.3, 0.2 and u = 0.6,
                // action 2 is picked.
                if (p[a] == 0.0f) continue;
                chosen = a;
                u -= double(p[a]);
                if (u < 0) break;
            }
            if (chosen >= 1) {
                // Undoes the action index: 10 gives planet 9 / 4 = 2 and variant 9 % 4 = 1.
                const size_t j = (chosen - 1) / 4;
                state.launch(seat, uint64_t(i), uint64_t(j),
                             in.amounts[(size_t(i) * n + j) * kVhVariants + (chosen - 1) % 4]);
            }
        }
    }
}

}  // namespace vandrel::test
