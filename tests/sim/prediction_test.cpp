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
// Identifies a fleet by values that stay fixed in flight. Its index shifts when other fleets land,
// and its ship count drops in fields, so neither can serve as a key.
FleetKey keyOf(const Fleet& f) { return {f.seat, f.source, f.target, f.launchTick}; }

using PredictionTest = test::NoRivalsTest;

// Predicts all fleets of a random battle at once, then runs the battle without new launches and
// compares what lands. A fleet that is destroyed or lost produces no impact, so a missing key
// counts as 0 ships.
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
        // Two fleets with the same key would overwrite each other's prediction and make the later
        // comparisons meaningless, so the keys must be unique.
        ASSERT_EQ(predicted.size(), s.fleets.size());
        for (size_t i = 0; i < s.fleets.size(); ++i) {
            // Passing the element of the list itself must give that fleet's own prediction, the
            // same as by index. A copy with equal values is treated as a further fleet, as the
            // probe test shows.
            EXPECT_EQ(s.predictedArrivalShips(s.fleets[i]), predicted[keyOf(s.fleets[i])]);
            if (predicted[keyOf(s.fleets[i])] == 0) ++destroyedOrLost;
            else if (predicted[keyOf(s.fleets[i])] < s.fleets[i].ships) ++reduced;
        }
        fleets += int(s.fleets.size());

        std::map<FleetKey, int32_t> landed;
        // The tick bound ends the loop even if some fleet never lands or vanishes; the check after
        // the loop then reports it.
        while (!s.fleets.empty() && s.tick <= lastArrival) {
            std::vector<Impact> impacts;
            s.stepTick(impacts);
            for (const Impact& impact : impacts) {
                // emplace returns false for a key that is already present, so this fails if a
                // fleet lands twice.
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
        // Together with the loop above, this shows that no unpredicted fleet landed and that none
        // predicted at 0 arrived with an empty impact.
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
        // Fills the cache first, so that the later comparison with cacheBefore can notice a probe
        // that overwrites or empties it.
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
        // These are copies kept in another vector. They must be charged after all fleets in
        // flight, so they may lose more ships than the originals they equal.
        probes.push_back(s.fleets.front());  // equal to a fleet in flight, but not that fleet
        probes.push_back(s.fleets.back());

        const std::vector<int32_t> cacheBefore = s.arrivalCache;
        const auto historyBefore = s.fieldHistory;
        const std::vector<Fleet> fleetsBefore = s.fleets;
        for (const Fleet& probe : probes) {
            const int32_t got = s.predictedArrivalShips(probe);
            // The reference answer comes from a copy of the state in which the probe really is the
            // last fleet. Its cache has to be cleared by hand, because push_back on the list
            // bypasses launch and would leave answers from before the probe.
            GameState appended = s;
            appended.fleets.push_back(probe);
            appended.arrivalCache.clear();
            EXPECT_EQ(got, appended.predictedArrivalShips(appended.fleets.size() - 1))
                << probe.seat << " " << probe.source << "->" << probe.target << " x" << probe.ships;
        }
        // Asking about a probe must have no visible effect: the cached answers, the stored
        // remainders and the fleets stay as they were.
        EXPECT_EQ(s.arrivalCache, cacheBefore);
        EXPECT_EQ(s.fieldHistory, historyBefore);
        EXPECT_EQ(s.fleets, fleetsBefore);
    }
}

// What the state answers, fleet by fleet and for probes of every seat.
std::vector<int32_t> everyPrediction(GameState& s) {
    // The answers go into one flat list in a fixed order, so two states can be compared with a
    // single equality. A different number of charges changes the length of the list and shows up
    // as well.
    std::vector<int32_t> answers;
    for (size_t i = 0; i < s.fleets.size(); ++i) answers.push_back(s.predictedArrivalShips(i));
    for (uint64_t source = 0; source < s.planets.size(); ++source) {
        // Spreads the targets without random draws, so both states get identical probes. With 8
        // planets, source 0 aims at 3 and source 1 at 10 % 8 = 2.
        const uint64_t target = (source * 7 + 3) % s.planets.size();
        if (target == source) continue;
        for (int32_t seat = 1; seat <= 5; ++seat) {
            const Fleet probe{seat, source, target, 5 + int32_t(source) * 9, s.tick, s.tick + s.travelTicks(source, target)};
            answers.push_back(s.predictedArrivalShips(probe));
            const ProbeLosses losses = s.probeLosses(probe);
            answers.push_back(losses.lost);
            for (const ProbeLosses::Charge& c : losses.charges) answers.push_back(c.remainder);
        }
    }
    return answers;
}

// A pass after changes redoes only the seats whose fleets changed; whatever the change, and
// however it was made, its answers are those of a pass that forgets everything before.
TEST_F(PredictionTest, AnswersAfterChangesAreThoseOfAFreshPass) {
    int changes = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        GameState s = test::randomBattle(seed, 6);
        Mt19937 rng(seed * 104729u);
        for (int step = 0; step < 40; ++step) {
            SCOPED_TRACE(step);
            const uint64_t count = s.planets.size();
            // Values 0 to 5 pick one special change each, and 6 to 9 all mean launches, so about
            // four steps in ten are launches.
            switch (uniformInt(rng, 0, 9)) {
                case 0: {  // a tick
                    std::vector<Impact> impacts;
                    s.stepTick(impacts);
                    break;
                }
                case 1:  // a fleet changed in place
                    if (!s.fleets.empty()) {
                        s.fleets[size_t(uniformInt(rng, 0, int32_t(s.fleets.size()) - 1))].ships += 7;
                        // Writing to the state directly does not go through launch or stepTick,
                        // which empty the cache themselves, so each change made by hand must clear
                        // it before the next prediction.
                        s.clearArrivalCache();
                    }
                    break;
                case 2:  // a fleet taken out of the middle
                    if (!s.fleets.empty()) {
                        s.fleets.erase(s.fleets.begin() + uniformInt(rng, 0, int32_t(s.fleets.size()) - 1));
                        s.clearArrivalCache();
                    }
                    break;
                case 3:  // a remainder set by hand
                    // The key is the field's index and the seat. The value stays below 100,
                    // because a full 100 would already have cost a ship.
                    s.fieldHistory[{uint64_t(uniformInt(rng, 0, int32_t(s.fields.size()) - 1)), uniformInt(rng, 1, 4)}] =
                        uniformInt(rng, 0, 99);
                    s.clearArrivalCache();
                    break;
                case 4:  // a field's loss changed
                    s.fields[size_t(uniformInt(rng, 0, int32_t(s.fields.size()) - 1))].loss = uniformInt(rng, 1, 100);
                    s.clearArrivalCache();
                    break;
                case 5: {  // a fleet of a seat no snapshot can hold, appended by hand
                    const uint64_t source = uint64_t(uniformInt(rng, 0, int32_t(count) - 1));
                    const uint64_t target = (source + 1) % count;
                    // Seat 70 is above the highest seat of 59 that the text format accepts, so the
                    // prediction must also cope with seats outside that range.
                    s.fleets.push_back({70, source, target, 40, s.tick, s.tick + s.travelTicks(source, target)});
                    s.clearArrivalCache();
                    break;
                }
                default: {  // launches of one or two seats, as rivals make between plans
                    const int launches = uniformInt(rng, 1, 4);
                    for (int n = 0; n < launches; ++n) {
                        const uint64_t source = uint64_t(uniformInt(rng, 0, int32_t(count) - 1));
                        const uint64_t target = uint64_t(uniformInt(rng, 0, int32_t(count) - 1));
                        // The result is ignored on purpose: a neutral source, equal planets or too
                        // many ships make the launch fail, and a step that changes nothing must
                        // give right answers too.
                        s.launch(s.planets[source].owner, source, target, uniformInt(rng, 1, 300));
                    }
                    break;
                }
            }
            ++changes;
            // The copy is taken before either state predicts. It loses both its cache and its
            // memo, while the original keeps the memo from earlier steps, so a stale part of that
            // memo would show as a difference.
            GameState fresh = s;
            fresh.clearArrivalCache();
            fresh.arrivalMemo = {};
            ASSERT_EQ(everyPrediction(s), everyPrediction(fresh));
        }
    }
    EXPECT_EQ(changes, 40 * 40);
}

TEST_F(PredictionTest, StepTickEmptiesTheArrivalCache) {
    GameState s = test::randomBattle(3, 2);
    ASSERT_FALSE(s.fleets.empty());
    s.predictedArrivalShips(size_t(0));
    // A single question by index fills the cache for all fleets, since fleets of a seat share
    // remainders and are worked out together.
    EXPECT_EQ(s.arrivalCache.size(), s.fleets.size());
    std::vector<Impact> impacts;
    s.stepTick(impacts);
    EXPECT_TRUE(s.arrivalCache.empty());
}

}  // namespace
}  // namespace vandrel
