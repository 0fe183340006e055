// The Very Hard call against the plain one kept beside this test: on generated maps of every
// size, with Crowns and hazard fields, in both modes and with fleets of several seats in
// flight, the inputs, every row's probabilities (bit for bit) and the launches must agree.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstring>

#include "ai/very_hard_net.h"
#include "ai/very_hard_pair.h"
#include "mapgen/map_start.h"
#include "sim/random.h"
#include "very_hard_reference.h"

namespace vandrel {
namespace {

// Random weights of the table's shape; a large scale drives the units into saturation.
VeryHardWeights randomWeights(uint32_t seed, float scale) {
    Mt19937 rng(seed);
    VeryHardWeights w;
    float* flat = reinterpret_cast<float*>(&w);
    for (size_t i = 0; i < sizeof w / sizeof(float); ++i)
        flat[i] = scale * float(uniformInt(rng, -100000, 100000)) / 100000.0f;
    return w;
}

// Index of the first float whose bits differ, or -1.
ptrdiff_t firstBitDifference(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return ptrdiff_t(std::min(a.size(), b.size()));
    for (size_t k = 0; k < a.size(); ++k)
        if (std::bit_cast<uint32_t>(a[k]) != std::bit_cast<uint32_t>(b[k])) return ptrdiff_t(k);
    return -1;
}

// A generated map some turns into a match: random launches of every seat, time advanced by
// whole turns (turn-based) or by uneven runs of ticks (real time), and now and then a planet
// with a garrison too large for a float to hold exactly.
GameState randomPosition(uint32_t seed) {
    Mt19937 rng(seed);
    MapSettings settings;
    settings.seed = uint32_t(rng());
    settings.planetCount = uniformInt(rng, 5, 60);
    settings.crownCount = uniformInt(rng, 0, 2);
    settings.density = uniformInt(rng, 0, 100);
    settings.rivalCount = settings.planetCount >= 12 ? uniformInt(rng, 1, 3) : 1;
    settings.mode = uniformInt(rng, 0, 1) == 0 ? MatchMode::TurnBased : MatchMode::RealTime;
    GameState state = startState(MapSpec::fromSettings(settings), Difficulty::VeryHard);
    const int n = int(state.planets.size());
    const int rounds = uniformInt(rng, 0, 6);
    for (int round = 0; round < rounds && !state.gameOver; ++round) {
        for (int i = 0; i < n; ++i) {
            const Planet& from = state.planets[size_t(i)];
            if (from.owner == 0 || from.ships < 2 || uniformInt(rng, 0, 2) != 0) continue;
            const int j = uniformInt(rng, 0, n - 1);
            state.launch(from.owner, uint64_t(i), uint64_t(j), uniformInt(rng, 1, from.ships));
        }
        if (state.mode == MatchMode::TurnBased) {
            state.commitTurn();
            state.advance(20 * 100);
        } else {
            state.advance(100 * uniformInt(rng, 1, 37));
        }
    }
    if (uniformInt(rng, 0, 4) == 0) state.planets[size_t(uniformInt(rng, 0, n - 1))].ships = 100000001;
    // Fleets launched now are in flight too when the rival plans.
    for (int i = 0; i < n; ++i) {
        const Planet& from = state.planets[size_t(i)];
        if (from.owner != 0 && from.ships >= 2 && uniformInt(rng, 0, 3) == 0)
            state.launch(from.owner, uint64_t(i), uint64_t(uniformInt(rng, 0, n - 1)), from.ships / 2);
    }
    return state;
}

// Fleets of two seats land on the same planet on the same tick, where the order they land in
// decides the owner; once with each seat launching first.
std::vector<GameState> simultaneousLandings() {
    std::vector<GameState> states;
    for (int first : {1, 2}) {
        std::vector<Planet> planets = {{"West", 0, 0, 1, 40, 3},     {"East", 200, 0, 2, 40, 3},
                                       {"Middle", 100, 0, 0, 10, 5},  {"North", 100, 300, 2, 30, 2},
                                       {"South", 100, -260, 2, 9, 1}, {"Far", 500, 40, 0, 4, 2}};
        GameState state(MatchMode::TurnBased, Difficulty::VeryHard, planets, {});
        state.launch(first, first == 1 ? 0 : 1, 2, first == 1 ? 15 : 12);
        state.launch(3 - first, first == 1 ? 1 : 0, 2, first == 1 ? 12 : 15);
        states.push_back(state);
    }
    return states;
}

TEST(VeryHardFastPath, BranchFreeExpEqualsThePlainOne) {
    // Every float was compared once; here a spread of bit patterns, with zeros, infinities,
    // NaNs and the limits at +-80.
    std::vector<uint32_t> patterns = {0x00000000u, 0x80000000u, 0x7f800000u, 0xff800000u, 0x7fc00000u, 0xffc00000u,
                                      0x42a00000u, 0xc2a00000u, 0x42a00001u, 0xc2a00001u, 0x429fffffu, 0xc29fffffu};
    for (uint64_t bits = 0; bits <= 0xffffffffull; bits += 4099) patterns.push_back(uint32_t(bits));
    for (uint32_t bits : patterns) {
        const float y = std::bit_cast<float>(bits);
        ASSERT_EQ(std::bit_cast<uint32_t>(vhExp(y)), std::bit_cast<uint32_t>(test::plainExp(y))) << std::hex << bits;
    }
}

struct NetCase {
    const char* name;
    VeryHardWeights weights;
};

// Every lane width this processor has (4 always, 8 with AVX2) against the plain call.
TEST(VeryHardFastPath, MatchesThePlainCallBitForBit) {
    const std::vector<NetCase> nets = {
        {"shipped", kVeryHardWeights}, {"random", randomWeights(3, 1.0f)}, {"saturated", randomWeights(4, 6.0f)}};
    std::vector<VeryHardNet> prepared;
    for (const NetCase& c : nets) prepared.push_back(prepareNet(c.weights));
    std::vector<GameState> positions = simultaneousLandings();
    for (uint32_t seed = 1; seed <= 150; ++seed) positions.push_back(randomPosition(seed));

    const int widest = veryHardLanes();
    for (int lanes : {4, 8}) {
        if (!setVeryHardLanes(lanes)) {
            std::printf("(%d lanes not available here)\n", lanes);
            continue;
        }
        int launches = 0;
        for (size_t index = 0; index < positions.size(); ++index) {
            const GameState& position = positions[index];
            const int n = int(position.planets.size());
            for (int32_t seat = 1; seat <= position.rivalCount + 1; ++seat) {
                SCOPED_TRACE(testing::Message() << lanes << " lanes, position " << index << ", seat " << seat << ", "
                                                << n << " planets");
                GameState copy = position;
                const VeryHardInputs plain = test::plainInputs(copy, seat);
                VeryHardInputs fast;
                fast.travel = travelTable(copy);
                buildInputs(copy, seat, fast);
                ASSERT_EQ(fast.travel, plain.travel);
                ASSERT_EQ(fast.amounts, plain.amounts);
                ASSERT_EQ(fast.valid, plain.valid);
                ASSERT_EQ(std::memcmp(fast.features.data(), plain.features.data(),
                                      plain.features.size() * sizeof(VhFeatureVector)),
                          0);

                for (size_t c = 0; c < nets.size(); ++c) {
                    SCOPED_TRACE(nets[c].name);
                    std::vector<float> row;
                    for (int i = 0; i < n; ++i) {
                        rowProbabilities(prepared[c], fast, i, row);
                        ASSERT_EQ(firstBitDifference(row, test::plainRowProbabilities(nets[c].weights, plain, i)), -1)
                            << "row " << i;
                    }
                    GameState viaFast = position, viaPlain = position;
                    std::vector<float> fastRows, plainRows;
                    veryHardMove(viaFast, seat, prepared[c], &fastRows);
                    test::plainVeryHardMove(viaPlain, seat, nets[c].weights, plainRows);
                    ASSERT_EQ(firstBitDifference(fastRows, plainRows), -1);
                    ASSERT_EQ(viaFast.fleets, viaPlain.fleets);
                    ASSERT_EQ(viaFast.planets, viaPlain.planets);
                    launches += int(viaFast.fleets.size() - position.fleets.size());
                }
            }
        }
        // The first pass must launch often enough that the second sees changed positions.
        EXPECT_GT(launches, 500);
    }
    setVeryHardLanes(widest);
}

}  // namespace
}  // namespace vandrel
