/*
 * Checks the Very Hard opponent from its math upwards: the exp and tanh approximations, the
 * amounts and validity of each pair, the row probabilities, and whole moves with their seed. The
 * states come from a small generated map and the networks from seeded random weights, so the
 * checks rest on rules that hold for any weights and not on playing strength.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ai/very_hard_math.h"
#include "ai/very_hard_net.h"
#include "sim/random.h"

namespace vandrel {
namespace {

// Seat 1 holds the first planet with 20 ships, seat 2 the last with ships0 and planet 1 with a
// single ship; the rest are neutral with 5. Use a count of at least 3, or planet 1 is also the
// last and loses ships0.
GameState lineOfPlanets(int count, int32_t ships0) {
    std::vector<Planet> planets;
    for (int i = 0; i < count; ++i) planets.push_back({"P" + std::to_string(i), 100 * i, (i % 3) * 100, 0, 5, 2});
    planets.front().owner = 1;
    planets.front().ships = 20;
    planets.back().owner = 2;
    planets.back().ships = ships0;
    planets[1].owner = 2;
    planets[1].ships = 1;
    return GameState(MatchMode::TurnBased, Difficulty::VeryHard, planets, {});
}

VeryHardNet randomNet(uint32_t seed) {
    Mt19937 rng(seed);
    VeryHardWeights w;
    float* flat = reinterpret_cast<float*>(&w);
    // Fills the weights as one flat run of floats, in steps of 0.001 between -1 and 1, which
    // relies on the struct holding nothing but floats.
    for (size_t i = 0; i < sizeof w / sizeof(float); ++i) flat[i] = float(uniformInt(rng, -1000, 1000)) / 1000.0f;
    return prepareNet(w);
}

TEST(VeryHard, OwnExpAndTanhStayCloseToTheLibrary) {
    // The step is 2^-9, exact in binary, so x gathers no rounding error on its way to 12.
    for (float x = -12.0f; x <= 12.0f; x += 0.001953125f) {
        EXPECT_NEAR(vhTanh(x), std::tanh(double(x)), 4e-7) << x;
        EXPECT_EQ(vhTanh(-x), -vhTanh(x));
    }
    for (float y = -80.0f; y <= 80.0f; y += 0.0078125f) {
        const double exact = std::exp(double(y));
        // The ratio is compared because the results run from e^-80 to e^80, where one absolute
        // tolerance could not fit.
        EXPECT_NEAR(vhExp(y) / exact, 1.0, 5e-7) << y;
    }
}

TEST(VeryHard, VariantsAndValidity) {
    GameState state = lineOfPlanets(6, 30);
    VeryHardInputs in;
    in.travel = travelTable(state);
    buildInputs(state, 2, in);
    const int n = in.n;
    const auto valid = [&](int i, int j, int m) { return in.valid[(size_t(i) * n + j) * kVhVariants + m] != 0; };
    const auto amount = [&](int i, int j, int m) { return in.amounts[(size_t(i) * n + j) * kVhVariants + m]; };
    for (int j = 0; j < n; ++j) {
        // A one-ship planet offers only variant 0 per target: the others repeat 1 or exceed its ships.
        EXPECT_EQ(valid(1, j, 0), j != 1) << j;
        EXPECT_FALSE(valid(1, j, 1));
        EXPECT_FALSE(valid(1, j, 3));
        // Planets the seat does not own offer nothing; no planet targets itself.
        for (int m = 0; m < kVhVariants; ++m) {
            EXPECT_FALSE(valid(0, j, m));
            EXPECT_FALSE(valid(j, j, m));
        }
    }
    // Home of 30: a quarter, a half, the target's projected garrison + 1, everything.
    const int home = n - 1;
    EXPECT_EQ(amount(home, 2, 0), 7);
    EXPECT_EQ(amount(home, 2, 1), 15);
    EXPECT_EQ(amount(home, 2, 3), 30);
    // Planet 2 is neutral with 5 ships, so its projected garrison + 1 is at least 6.
    EXPECT_GE(amount(home, 2, 2), 6);
}

TEST(VeryHard, RowsWithoutChoicesDoNothingAndProbabilitiesSumToOne) {
    GameState state = lineOfPlanets(7, 30);
    VeryHardInputs in;
    in.travel = travelTable(state);
    buildInputs(state, 2, in);
    const VeryHardNet net = randomNet(11);
    std::vector<float> p;
    // Planet 0 belongs to seat 1, so seat 2 has no valid action there and waiting must get exactly
    // 1.
    rowProbabilities(net, in, 0, p);
    EXPECT_EQ(p[0], 1.0f);
    for (size_t a = 1; a < p.size(); ++a) EXPECT_EQ(p[a], 0.0f);
    rowProbabilities(net, in, 6, p);
    double total = 0;
    for (float v : p) total += v;
    EXPECT_NEAR(total, 1.0, 1e-5);
    // Planet 6 aiming at itself covers actions 25 to 28.
    for (int m = 0; m < kVhVariants; ++m) EXPECT_EQ(p[size_t(4 * 6 + 1 + m)], 0.0f) << "self-target";
}

TEST(VeryHard, SameStateSameLaunchesAndNeverTouchesOtherSeats) {
    const VeryHardNet net = randomNet(5);
    GameState a = lineOfPlanets(9, 40);
    GameState b = a;
    veryHardMove(a, 2, net);
    veryHardMove(b, 2, net);
    EXPECT_EQ(a.fleets, b.fleets);
    for (const Fleet& f : a.fleets) {
        EXPECT_EQ(f.seat, 2);
        EXPECT_NE(f.source, f.target);
    }
    // Seat 1's garrison must still be what the map gave it.
    EXPECT_EQ(a.planets[0].ships, 20);
}

TEST(VeryHard, SeedMixesTickSeatAndEveryPlanetPosition) {
    GameState state = lineOfPlanets(8, 40);
    const uint32_t seed = veryHardSeed(state, 2);
    EXPECT_NE(seed, veryHardSeed(state, 3));
    state.tick = 20;
    EXPECT_NE(seed, veryHardSeed(state, 2));
    // The hash starts from the seat alone, so it matches a seed taken at the starting tick.
    // Multiplication binds tighter than ^, so y is mixed in last, and unsigned overflow wraps by
    // design of the type.
    uint32_t expected = 2;
    for (const Planet& p : lineOfPlanets(8, 40).planets)
        expected = ((expected * 16777619u) ^ uint32_t(p.x)) * 16777619u ^ uint32_t(p.y);
    EXPECT_EQ(seed, expected);
}

TEST(VeryHard, MoreThanSixtyPlanetsFailBeforeAnyLaunch) {
    std::vector<Planet> planets;
    for (int i = 0; i < 61; ++i) planets.push_back({"P", 100 * (i % 8), 100 * (i / 8), i == 0 ? 2 : 0, 10, 2});
    GameState state(MatchMode::TurnBased, Difficulty::VeryHard, planets, {});
    try {
        veryHardMove(state, 2, randomNet(1));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unsupported Very Hard map size");
    }
    // Planet 0 has 10 ships for seat 2, so an empty fleet list shows that the size check came
    // before any launch.
    EXPECT_TRUE(state.fleets.empty());
}

}  // namespace
}  // namespace vandrel
