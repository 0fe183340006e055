#include "ai/very_hard_net.h"

#include <algorithm>
#include <cfloat>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "ai/very_hard_math.h"
#include "ai/very_hard_pair.h"
#include "sim/random.h"

namespace vandrel {

VeryHardNet prepareNet(const VeryHardWeights& w) {
    VeryHardNet net{};
    for (int k = 0; k < kVhHidden; ++k) {
        for (int f = 0; f < kVhFeatures; ++f) net.w1t[f][k] = w.w1[k][f];
        for (int u = 0; u < kVhHidden; ++u) net.w2t[u][k] = w.w2[k][u];
        for (int m = 0; m < kVhVariants; ++m) net.w3t[k][m] = w.w3[m][k];
        net.b1[k] = w.b1[k];
        net.b2[k] = w.b2[k];
        net.wn[k] = w.wn[k];
    }
    for (int c = 0; c < 4; ++c) {
        const float x1 = float(c & 1), x2 = float(c >> 1);
        for (int k = 0; k < kVhHidden; ++k) {
            float sum = w.b1[k];
            sum += w.w1[k][0] * 1.0f;
            sum += w.w1[k][1] * x1;
            sum += w.w1[k][2] * x2;
            net.head[c][k] = sum;
        }
    }
    for (int m = 0; m < kVhVariants; ++m) net.b3[m] = w.b3[m];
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

float scaled(int64_t value, float by) { return float(value) / by; }

// One pass's view of the board before any pair is looked at: the fleets in flight towards
// every planet in landing order, with the projection after each landing (so the projection
// at any arrival tick is one lookup), and the features that depend on the target alone.
struct Board {
    int64_t tick = 0;
    std::vector<int64_t> ownIncoming, enemyIncoming;
    std::vector<uint32_t> span;        // n + 1: target j's fleets are positions span[j] .. span[j + 1] - 1
    std::vector<uint32_t> fleetOrder;  // fleet indices by target, each target's stably by arrival
    std::vector<int64_t> arrival;      // by position
    std::vector<Projection> landed;    // by position: the projection once that fleet has landed
    std::vector<VhFeatureVector> column;
    std::vector<uint32_t> next;  // while filling fleetOrder
};

void buildBoard(const GameState& state, int32_t seat, Board& b) {
    const size_t n = state.planets.size();
    const size_t fleetCount = state.fleets.size();
    b.tick = state.tick;
    b.ownIncoming.assign(n, 0);
    b.enemyIncoming.assign(n, 0);
    b.span.assign(n + 1, 0);
    for (const Fleet& f : state.fleets) {
        (f.seat == seat ? b.ownIncoming : b.enemyIncoming)[f.target] += f.ships;
        ++b.span[f.target + 1];
    }
    for (size_t j = 0; j < n; ++j) b.span[j + 1] += b.span[j];
    b.fleetOrder.resize(fleetCount);
    b.arrival.resize(fleetCount);
    b.landed.resize(fleetCount);
    // Filled in fleet order, so sorting each target's run by (arrival, index) is the stable sort.
    b.next.assign(b.span.begin(), b.span.end() - 1);
    for (size_t k = 0; k < fleetCount; ++k) b.fleetOrder[b.next[state.fleets[k].target]++] = uint32_t(k);
    const auto byArrival = [&](uint32_t a, uint32_t c) {
        const int64_t ta = state.fleets[a].arrivalTick, tc = state.fleets[c].arrivalTick;
        return ta < tc || (ta == tc && a < c);
    };
    const float tickFeature = scaled(state.tick, 4000.0f);
    b.column.resize(n);
    for (size_t j = 0; j < n; ++j) {
        const Planet& target = state.planets[j];
        std::sort(b.fleetOrder.begin() + b.span[j], b.fleetOrder.begin() + b.span[j + 1], byArrival);
        Projection p{target.owner, target.ships, 0, 0};
        int64_t prev = state.tick;
        for (uint32_t pos = b.span[j]; pos < b.span[j + 1]; ++pos) {
            const Fleet& f = state.fleets[b.fleetOrder[pos]];
            if (p.owner != 0)
                p.ships += std::max<int64_t>(0, productionTicks(prev + 1, f.arrivalTick)) * target.production;
            landFleet(p.owner, p.ships, f.seat, f.ships);
            (f.seat == seat ? p.ownLanded : p.enemyLanded) += f.ships;
            prev = f.arrivalTick - 1;
            b.arrival[pos] = f.arrivalTick;
            b.landed[pos] = p;
        }
        VhFeatureVector& x = b.column[j];
        x = {};
        x[1] = target.owner == seat ? 1.0f : 0.0f;
        x[2] = target.owner == 0 ? 1.0f : 0.0f;
        x[4] = scaled(target.ships, 64.0f);
        x[6] = scaled(target.production, 7.0f);
        x[10] = scaled(b.ownIncoming[j], 64.0f);
        x[11] = scaled(b.enemyIncoming[j], 64.0f);
        x[17] = tickFeature;
    }
}

// Target j as it will be when a fleet sent now with `travel` ticks arrives: every fleet
// already on its way that lands by then, and the production in between.
Projection projectAtArrival(const Board& b, const Planet& target, size_t j, int64_t travel) {
    const int64_t limit = b.tick + travel;
    const auto first = b.arrival.begin() + b.span[j], last = b.arrival.begin() + b.span[j + 1];
    const auto end = std::upper_bound(first, last, limit);
    Projection p{target.owner, target.ships, 0, 0};
    int64_t prev = b.tick;
    if (end != first) {
        p = b.landed[size_t(end - b.arrival.begin()) - 1];
        prev = *(end - 1) - 1;
    }
    if (travel != 0 && p.owner != 0) p.ships += productionTicks(prev + 1, limit) * target.production;
    return p;
}

// Features, amounts and validity of source i against every target; true when any is valid.
bool buildRow(const GameState& state, int32_t seat, const Board& b, int i, const int32_t* travel,
              VhFeatureVector* features, int32_t* amounts, uint8_t* valid) {
    const int n = int(state.planets.size());
    const Planet& source = state.planets[size_t(i)];
    const bool ownsSource = source.owner == seat;
    const int32_t s = source.ships;
    const float ownsFeature = ownsSource ? 1.0f : 0.0f;
    const float shipsFeature = scaled(s, 64.0f);
    const float productionFeature = scaled(source.production, 7.0f);
    const float ownIncomingFeature = scaled(b.ownIncoming[size_t(i)], 64.0f);
    const float enemyIncomingFeature = scaled(b.enemyIncoming[size_t(i)], 64.0f);
    bool any = false;
    for (int j = 0; j < n; ++j) {
        const int32_t t = travel[j];
        const Projection p = projectAtArrival(b, state.planets[size_t(j)], size_t(j), t);
        VhFeatureVector& x = features[j];
        x = b.column[size_t(j)];
        x[0] = ownsFeature;
        x[3] = shipsFeature;
        x[5] = productionFeature;
        x[7] = scaled(t, 100.0f);
        x[8] = ownIncomingFeature;
        x[9] = enemyIncomingFeature;
        x[12] = scaled(p.ownLanded, 64.0f);
        x[13] = scaled(p.enemyLanded, 64.0f);
        x[14] = p.owner == seat ? 1.0f : 0.0f;
        x[15] = scaled(p.ships, 64.0f);
        x[16] = i == j ? 1.0f : 0.0f;

        const int64_t variants[kVhVariants] = {std::max(1, s / 4), std::max(1, s / 2), p.ships + 1, s};
        int32_t* amount = &amounts[size_t(j) * kVhVariants];
        uint8_t* ok = &valid[size_t(j) * kVhVariants];
        for (int m = 0; m < kVhVariants; ++m) {
            amount[m] = int32_t(std::min<int64_t>(variants[m], INT32_MAX));
            bool v = ownsSource && i != j && variants[m] >= 1 && variants[m] <= s;
            for (int e = 0; v && e < m; ++e) v = variants[e] != variants[m];
            ok[m] = v ? 1 : 0;
            any = any || v;
        }
    }
    return any;
}

// A row's probabilities from the outputs of its n pairs, in target order. The exponentials and
// the scaling run over every action so they vectorise; only the valid ones are kept.
void finishRow(const VeryHardNet& net, int n, const uint8_t* rowValid, const VhPairOutput* pairs, float* prob) {
    alignas(32) float pooled[kVhHidden] = {};
    float maxLogit = -FLT_MAX;
    float* choice = prob + 1;  // action 4j + 1 + m
    for (int j = 0; j < n; ++j) {
        const VhPairOutput& pair = pairs[j];
        for (int k = 0; k < kVhHidden; ++k) pooled[k] += pair.h2[k];
        for (int m = 0; m < kVhVariants; ++m) {
            choice[kVhVariants * j + m] = pair.logits[m];
            if (rowValid[kVhVariants * j + m]) maxLogit = std::max(maxLogit, pair.logits[m]);
        }
    }
    const float count = float(n);
    float v = net.bn;
    for (int k = 0; k < kVhHidden; ++k) v += net.wn[k] * (pooled[k] / count);
    prob[0] = 1.0f / (1.0f + vhExp(-v));
    const float actShare = 1.0f / (1.0f + vhExp(v));

    const int choices = kVhVariants * n;
    for (int a = 0; a < choices; ++a) choice[a] = vhExp(choice[a] - maxLogit);
    float total = 0.0f;
    for (int a = 0; a < choices; ++a)
        if (rowValid[a]) total += choice[a];
    for (int a = 0; a < choices; ++a) {
        // An invalid action keeps probability +0 (chosen on the bits, which keeps the loop free
        // of branches).
        const uint32_t keep = 0u - uint32_t(rowValid[a] != 0);
        choice[a] = std::bit_cast<float>(std::bit_cast<uint32_t>(choice[a] * actShare / total) & keep);
    }
}

bool anyValid(const uint8_t* valid, size_t count) {
    return std::any_of(valid, valid + count, [](uint8_t v) { return v != 0; });
}

}  // namespace

void buildInputs(const GameState& state, int32_t seat, VeryHardInputs& in) {
    const int n = int(state.planets.size());
    in.n = n;
    in.features.resize(size_t(n) * n);
    in.amounts.resize(size_t(n) * n * kVhVariants);
    in.valid.resize(size_t(n) * n * kVhVariants);
    Board board;
    buildBoard(state, seat, board);
    for (int i = 0; i < n; ++i) {
        const size_t row = size_t(i) * n;
        buildRow(state, seat, board, i, &in.travel[row], &in.features[row], &in.amounts[row * kVhVariants],
                 &in.valid[row * kVhVariants]);
    }
}

void rowProbabilities(const VeryHardNet& net, const VeryHardInputs& in, int i, std::vector<float>& prob) {
    const int n = in.n;
    prob.assign(size_t(4 * n + 1), 0.0f);
    const uint8_t* rowValid = &in.valid[size_t(i) * n * kVhVariants];
    if (!anyValid(rowValid, size_t(n) * kVhVariants)) {
        prob[0] = 1.0f;
        return;
    }
    std::vector<VhPairOutput> pairs(static_cast<size_t>(n));
    std::vector<int> every(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) every[size_t(j)] = j;
    evaluatePairs(net, &in.features[size_t(i) * n], pairs.data(), every.data(), n);
    finishRow(net, n, rowValid, pairs.data(), prob.data());
}

uint32_t veryHardSeed(const GameState& state, int32_t seat) {
    uint32_t seed = uint32_t(uint64_t(state.tick)) + uint32_t(seat);
    for (const Planet& p : state.planets) seed = ((seed * 16777619u) ^ uint32_t(p.x)) * 16777619u ^ uint32_t(p.y);
    return seed;
}

namespace {

// Everything one call works in, kept per thread so that a warm call allocates nothing.
struct MoveScratch {
    Board board;
    std::vector<int32_t> travel;      // n * n; filled for the seat's rows only
    std::vector<uint8_t> travelKnown;  // per row
    std::vector<VhFeatureVector> features[2];  // per pass
    std::vector<int32_t> amounts;
    std::vector<uint8_t> valid;
    std::vector<uint8_t> evaluated[2];  // per pass and row: the row's pairs went through the network
    std::vector<VhPairOutput> pairs;      // n * n
    std::vector<float> prob;            // n * (4n + 1)
};

}  // namespace

void veryHardMove(GameState& state, int32_t seat, const VeryHardNet& net, std::vector<float>* probabilities) {
    if (state.planets.size() > size_t(kVhMaxPlanets)) throw std::runtime_error("Unsupported Very Hard map size");
    Mt19937 rng(veryHardSeed(state, seat));
    thread_local MoveScratch w;
    const int n = int(state.planets.size());
    const size_t pairCount = size_t(n) * n;
    const size_t actions = size_t(4 * n + 1);
    w.travel.resize(pairCount);
    w.travelKnown.assign(size_t(n), 0);
    w.amounts.resize(pairCount * kVhVariants);
    w.valid.resize(pairCount * kVhVariants);
    w.pairs.resize(pairCount);
    w.prob.resize(size_t(n) * actions);
    for (int pass = 0; pass < 2; ++pass) {
        buildBoard(state, seat, w.board);
        std::vector<VhFeatureVector>& features = w.features[pass];
        const std::vector<VhFeatureVector>& earlier = w.features[0];
        features.resize(pairCount);
        std::vector<uint8_t>& evaluated = w.evaluated[pass];
        evaluated.assign(size_t(n), 0);
        for (int i = 0; i < n; ++i) {
            // Rows of planets the seat does not own have no valid action: they do nothing.
            if (state.planets[size_t(i)].owner != seat) continue;
            const size_t row = size_t(i) * n;
            if (!w.travelKnown[size_t(i)]) {
                for (int j = 0; j < n; ++j) w.travel[row + size_t(j)] = state.travelTicks(uint64_t(i), uint64_t(j));
                w.travelKnown[size_t(i)] = 1;
            }
            if (!buildRow(state, seat, w.board, i, &w.travel[row], &features[row], &w.amounts[row * kVhVariants],
                          &w.valid[row * kVhVariants]))
                continue;
            evaluated[size_t(i)] = 1;
            // A pair whose features are unchanged since the first pass keeps its outputs.
            const bool reusable = pass == 1 && w.evaluated[0][size_t(i)];
            int todo[kVhMaxPlanets];
            int count = 0;
            for (size_t j = 0; j < size_t(n); ++j)
                if (!reusable || std::memcmp(&features[row + j], &earlier[row + j], sizeof(VhFeatureVector)) != 0)
                    todo[count++] = int(j);
            evaluatePairs(net, &features[row], &w.pairs[row], todo, count);
            finishRow(net, n, &w.valid[row * kVhVariants], &w.pairs[row], &w.prob[size_t(i) * actions]);
        }
        for (int i = 0; i < n; ++i) {
            float* p = &w.prob[size_t(i) * actions];
            if (!evaluated[size_t(i)]) {
                std::fill(p, p + actions, 0.0f);
                p[0] = 1.0f;
            }
            if (probabilities) probabilities->insert(probabilities->end(), p, p + actions);
            double u = double(uint32_t(rng())) / 4294967296.0;
            // When the walk ends first, the last action with a non-zero probability stays chosen.
            size_t chosen = 0;
            for (size_t a = 0; a < actions; ++a) {
                if (p[a] == 0.0f) continue;
                chosen = a;
                u -= double(p[a]);
                if (u < 0) break;
            }
            if (chosen >= 1) {
                const size_t j = (chosen - 1) / 4;
                state.launch(seat, uint64_t(i), uint64_t(j),
                             w.amounts[(size_t(i) * n + j) * kVhVariants + (chosen - 1) % 4]);
            }
        }
    }
}

}  // namespace vandrel
