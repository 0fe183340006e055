#include "ai/very_hard_net.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "ai/very_hard_math.h"
#include "sim/random.h"

namespace vandrel {

VeryHardNet prepareNet(const VeryHardWeights& w) {
    VeryHardNet net{};
    for (int k = 0; k < kVhHidden; ++k) {
        for (int f = 0; f < kVhFeatures; ++f) net.w1t[f][k] = w.w1[k][f];
        for (int u = 0; u < kVhHidden; ++u) net.w2t[u][k] = w.w2[k][u];
        net.b1[k] = w.b1[k];
        net.b2[k] = w.b2[k];
        net.wn[k] = w.wn[k];
    }
    for (int m = 0; m < kVhVariants; ++m) {
        for (int k = 0; k < kVhHidden; ++k) net.w3[m][k] = w.w3[m][k];
        net.b3[m] = w.b3[m];
    }
    net.bn = w.bn;
    return net;
}

const VeryHardNet& shippedNet() {
    static const VeryHardNet net = prepareNet(kVeryHardWeights);
    return net;
}

std::vector<int32_t> travelTable(GameState& state) {
    const size_t n = state.planets.size();
    std::vector<int32_t> travel(n * n);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) travel[i * n + j] = state.travelTicks(i, j);
    return travel;
}

namespace {

struct Projection {
    int32_t owner = 0;
    int64_t ships = 0;
    int64_t ownLanded = 0;
    int64_t enemyLanded = 0;
};

Projection projectAtArrival(const GameState& state, int32_t seat, const Planet& target,
                            const std::vector<const Fleet*>& incoming, int64_t travel) {
    Projection p{target.owner, target.ships, 0, 0};
    const int64_t tick = state.tick;
    int64_t prev = tick;
    for (const Fleet* f : incoming) {
        if (f->arrivalTick > tick + travel) break;
        if (p.owner != 0)
            p.ships += std::max<int64_t>(0, productionTicks(prev + 1, f->arrivalTick)) * target.production;
        landFleet(p.owner, p.ships, f->seat, f->ships);
        (f->seat == seat ? p.ownLanded : p.enemyLanded) += f->ships;
        prev = f->arrivalTick - 1;
    }
    if (travel != 0 && p.owner != 0) p.ships += productionTicks(prev + 1, tick + travel) * target.production;
    return p;
}

float scaled(int64_t value, float by) { return float(value) / by; }

}  // namespace

void buildInputs(const GameState& state, int32_t seat, VeryHardInputs& in) {
    const int n = int(state.planets.size());
    in.n = n;
    in.features.resize(size_t(n) * n);
    in.amounts.assign(size_t(n) * n * kVhVariants, 0);
    in.valid.assign(size_t(n) * n * kVhVariants, 0);

    std::vector<int64_t> ownIncoming(n, 0), enemyIncoming(n, 0);
    std::vector<std::vector<const Fleet*>> incoming(n);
    for (const Fleet& f : state.fleets) {
        (f.seat == seat ? ownIncoming : enemyIncoming)[f.target] += f.ships;
        incoming[f.target].push_back(&f);
    }
    for (auto& list : incoming)
        std::stable_sort(list.begin(), list.end(),
                         [](const Fleet* a, const Fleet* b) { return a->arrivalTick < b->arrivalTick; });

    const float tickFeature = scaled(state.tick, 4000.0f);
    for (int i = 0; i < n; ++i) {
        const Planet& source = state.planets[i];
        const bool ownsSource = source.owner == seat;
        const int32_t s = source.ships;
        for (int j = 0; j < n; ++j) {
            const Planet& target = state.planets[j];
            const int32_t t = in.travel[size_t(i) * n + j];
            const Projection p = projectAtArrival(state, seat, target, incoming[j], t);
            VhFeatureVector& x = in.features[size_t(i) * n + j];
            x[0] = ownsSource ? 1.0f : 0.0f;
            x[1] = target.owner == seat ? 1.0f : 0.0f;
            x[2] = target.owner == 0 ? 1.0f : 0.0f;
            x[3] = scaled(s, 64.0f);
            x[4] = scaled(target.ships, 64.0f);
            x[5] = scaled(source.production, 7.0f);
            x[6] = scaled(target.production, 7.0f);
            x[7] = scaled(t, 100.0f);
            x[8] = scaled(ownIncoming[i], 64.0f);
            x[9] = scaled(enemyIncoming[i], 64.0f);
            x[10] = scaled(ownIncoming[j], 64.0f);
            x[11] = scaled(enemyIncoming[j], 64.0f);
            x[12] = scaled(p.ownLanded, 64.0f);
            x[13] = scaled(p.enemyLanded, 64.0f);
            x[14] = p.owner == seat ? 1.0f : 0.0f;
            x[15] = scaled(p.ships, 64.0f);
            x[16] = i == j ? 1.0f : 0.0f;
            x[17] = tickFeature;

            const int64_t variants[kVhVariants] = {std::max(1, s / 4), std::max(1, s / 2), p.ships + 1, s};
            int32_t* amount = &in.amounts[(size_t(i) * n + j) * kVhVariants];
            uint8_t* valid = &in.valid[(size_t(i) * n + j) * kVhVariants];
            for (int m = 0; m < kVhVariants; ++m) {
                amount[m] = int32_t(std::min<int64_t>(variants[m], INT32_MAX));
                bool ok = ownsSource && i != j && variants[m] >= 1 && variants[m] <= s;
                for (int e = 0; ok && e < m; ++e) ok = variants[e] != variants[m];
                valid[m] = ok ? 1 : 0;
            }
        }
    }
}

void rowProbabilities(const VeryHardNet& net, const VeryHardInputs& in, int i, std::vector<float>& prob) {
    const int n = in.n;
    const size_t actions = size_t(4 * n + 1);
    prob.assign(actions, 0.0f);
    const uint8_t* rowValid = &in.valid[size_t(i) * n * kVhVariants];
    if (std::none_of(rowValid, rowValid + size_t(n) * kVhVariants, [](uint8_t v) { return v != 0; })) {
        prob[0] = 1.0f;
        return;
    }

    alignas(32) float pooled[kVhHidden] = {};
    alignas(32) float h1[kVhHidden];
    alignas(32) float h2[kVhHidden];
    float maxLogit = -FLT_MAX;
    for (int j = 0; j < n; ++j) {
        const VhFeatureVector& x = in.features[size_t(i) * n + j];
        for (int k = 0; k < kVhHidden; ++k) h1[k] = net.b1[k];
        for (int f = 0; f < kVhFeatures; ++f) {
            const float xf = x[f];
            for (int k = 0; k < kVhHidden; ++k) h1[k] += net.w1t[f][k] * xf;
        }
        for (int k = 0; k < kVhHidden; ++k) h1[k] = vhTanh(h1[k]);
        for (int k = 0; k < kVhHidden; ++k) h2[k] = net.b2[k];
        for (int u = 0; u < kVhHidden; ++u) {
            const float hu = h1[u];
            for (int k = 0; k < kVhHidden; ++k) h2[k] += net.w2t[u][k] * hu;
        }
        for (int k = 0; k < kVhHidden; ++k) {
            h2[k] = vhTanh(h2[k]);
            pooled[k] += h2[k];
        }
        const uint8_t* valid = rowValid + size_t(j) * kVhVariants;
        for (int m = 0; m < kVhVariants; ++m) {
            if (!valid[m]) continue;
            float logit = net.b3[m];
            for (int k = 0; k < kVhHidden; ++k) logit += net.w3[m][k] * h2[k];
            prob[size_t(4 * j + 1 + m)] = logit;
            maxLogit = std::max(maxLogit, logit);
        }
    }
    const float count = float(n);
    float v = net.bn;
    for (int k = 0; k < kVhHidden; ++k) v += net.wn[k] * (pooled[k] / count);
    prob[0] = 1.0f / (1.0f + vhExp(-v));
    const float actShare = 1.0f / (1.0f + vhExp(v));

    float total = 0.0f;
    for (int j = 0; j < n; ++j)
        for (int m = 0; m < kVhVariants; ++m)
            if (rowValid[size_t(j) * kVhVariants + m]) {
                float& p = prob[size_t(4 * j + 1 + m)];
                p = vhExp(p - maxLogit);
                total += p;
            }
    for (int j = 0; j < n; ++j)
        for (int m = 0; m < kVhVariants; ++m)
            if (rowValid[size_t(j) * kVhVariants + m]) {
                float& p = prob[size_t(4 * j + 1 + m)];
                p = p * actShare / total;
            }
}

uint32_t veryHardSeed(const GameState& state, int32_t seat) {
    uint32_t seed = uint32_t(uint64_t(state.tick)) + uint32_t(seat);
    for (const Planet& p : state.planets) seed = ((seed * 16777619u) ^ uint32_t(p.x)) * 16777619u ^ uint32_t(p.y);
    return seed;
}

void veryHardMove(GameState& state, int32_t seat, const VeryHardNet& net) {
    if (state.planets.size() > size_t(kVhMaxPlanets)) throw std::runtime_error("Unsupported Very Hard map size");
    Mt19937 rng(veryHardSeed(state, seat));
    VeryHardInputs in;
    in.travel = travelTable(state);
    std::vector<std::vector<float>> rows(state.planets.size());
    for (int pass = 0; pass < 2; ++pass) {
        buildInputs(state, seat, in);
        const int n = in.n;
        for (int i = 0; i < n; ++i) rowProbabilities(net, in, i, rows[size_t(i)]);
        for (int i = 0; i < n; ++i) {
            const std::vector<float>& p = rows[size_t(i)];
            double u = double(uint32_t(rng())) / 4294967296.0;
            // When the walk ends first, the last action with a non-zero probability stays chosen.
            size_t chosen = 0;
            for (size_t a = 0; a < p.size(); ++a) {
                if (p[a] == 0.0f) continue;
                chosen = a;
                u -= double(p[a]);
                if (u < 0) break;
            }
            if (chosen >= 1) {
                const size_t j = (chosen - 1) / 4;
                state.launch(seat, uint64_t(i), uint64_t(j), in.amounts[(size_t(i) * n + j) * kVhVariants + (chosen - 1) % 4]);
            }
        }
    }
}

}  // namespace vandrel
