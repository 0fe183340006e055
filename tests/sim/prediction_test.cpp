// predictedArrivalShips against what fleets really land with, on random maps with fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "sim/random.h"
#include "sim_test_support.h"

namespace vandrel {
namespace {

using FleetKey = std::tuple<int32_t, uint64_t, uint64_t, int64_t>;
FleetKey keyOf(const Fleet& f) { return {f.seat, f.source, f.target, f.launchTick}; }

using PredictionTest = test::NoRivalsTest;

TEST_F(PredictionTest, EveryFleetLandsWithItsPredictedShips) {
    int reduced = 0, destroyedOrLost = 0, fleets = 0;
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        GameState s = test::randomBattle(seed);
        std::map<FleetKey, int32_t> predicted;
        int64_t lastArrival = s.tick;
        for (size_t i = 0; i < s.fleets.size(); ++i) {
            predicted[keyOf(s.fleets[i])] = s.predictedArrivalShips(i);
            lastArrival = std::max(lastArrival, s.fleets[i].arrivalTick);
        }
        ASSERT_EQ(predicted.size(), s.fleets.size());
        for (size_t i = 0; i < s.fleets.size(); ++i) {
            EXPECT_EQ(s.predictedArrivalShips(s.fleets[i]), predicted[keyOf(s.fleets[i])]);
            if (predicted[keyOf(s.fleets[i])] == 0) ++destroyedOrLost;
            else if (predicted[keyOf(s.fleets[i])] < s.fleets[i].ships) ++reduced;
        }
        fleets += int(s.fleets.size());

        std::map<FleetKey, int32_t> landed;
        while (!s.fleets.empty() && s.tick <= lastArrival) {
            std::vector<Impact> impacts;
            s.stepTick(impacts);
            for (const Impact& impact : impacts) {
                EXPECT_TRUE(landed.emplace(keyOf(impact.fleet), impact.fleet.ships).second);
            }
            // With no new launches the prediction of a fleet never changes on its way.
            for (size_t i = 0; i < s.fleets.size(); ++i)
                ASSERT_EQ(s.predictedArrivalShips(i), predicted[keyOf(s.fleets[i])])
                    << "fleet " << i << " at tick " << s.tick;
        }
        EXPECT_TRUE(s.fleets.empty());
        for (const auto& [key, ships] : predicted) {
            const auto it = landed.find(key);
            EXPECT_EQ(it == landed.end() ? 0 : it->second, ships);
        }
        EXPECT_EQ(landed.size(),
                  size_t(std::count_if(predicted.begin(), predicted.end(),
                                       [](const auto& p) { return p.second > 0; })));
    }
    // The maps must really exercise the field rules.
    EXPECT_GT(fleets, 3000);
    EXPECT_GT(reduced, 300);
    EXPECT_GT(destroyedOrLost, 100);
}

TEST_F(PredictionTest, ProbeIsPredictedAsIfAppendedAfterEveryFleet) {
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        GameState s = test::randomBattle(seed, 6);
        ASSERT_FALSE(s.fleets.empty());
        s.predictedArrivalShips(size_t(0));
        Mt19937 rng(seed * 7919u);
        std::vector<Fleet> probes;
        for (int n = 0; n < 30; ++n) {
            const uint64_t source = uint64_t(uniformInt(rng, 0, int32_t(s.planets.size()) - 1));
            const uint64_t target = uint64_t(uniformInt(rng, 0, int32_t(s.planets.size()) - 1));
            if (source == target) continue;
            const int32_t seat = uniformInt(rng, 1, 4);
            const int32_t ships = uniformInt(rng, 1, 60);
            probes.push_back(Fleet{seat, source, target, ships, s.tick,
                                   s.tick + s.travelTicks(source, target)});
        }
        probes.push_back(s.fleets.front());  // equal to a fleet in flight, but not that fleet
        probes.push_back(s.fleets.back());

        const std::vector<int32_t> cacheBefore = s.arrivalCache;
        const auto historyBefore = s.fieldHistory;
        const std::vector<Fleet> fleetsBefore = s.fleets;
        for (const Fleet& probe : probes) {
            const int32_t got = s.predictedArrivalShips(probe);
            GameState appended = s;
            appended.fleets.push_back(probe);
            appended.arrivalCache.clear();
            EXPECT_EQ(got, appended.predictedArrivalShips(appended.fleets.size() - 1))
                << probe.seat << " " << probe.source << "->" << probe.target << " x" << probe.ships;
        }
        EXPECT_EQ(s.arrivalCache, cacheBefore);
        EXPECT_EQ(s.fieldHistory, historyBefore);
        EXPECT_EQ(s.fleets, fleetsBefore);
    }
}

TEST_F(PredictionTest, StepTickEmptiesTheArrivalCache) {
    GameState s = test::randomBattle(3, 2);
    ASSERT_FALSE(s.fleets.empty());
    s.predictedArrivalShips(size_t(0));
    EXPECT_EQ(s.arrivalCache.size(), s.fleets.size());
    std::vector<Impact> impacts;
    s.stepTick(impacts);
    EXPECT_TRUE(s.arrivalCache.empty());
}

}  // namespace
}  // namespace vandrel
