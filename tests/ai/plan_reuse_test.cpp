// Hard keeps what a plan worked out for the next plan of the same call. Whatever it reuses,
// every call must launch exactly what plans worked out from scratch would.
#include <gtest/gtest.h>

#include <vector>

#include "ai/hard_plan.h"
#include "heavy_state.h"
#include "sim_test_support.h"

namespace vandrel {
namespace {

// Hard's call as the rules state it: every plan from nothing.
void planFromScratch(GameState& state, int32_t seat) {
    for (size_t i = 0; i < state.planets.size(); ++i) {
        const HardPlan plan = hardPlan(state, seat);
        if (plan.orders.empty()) return;
        for (const Fleet& order : plan.orders) state.launch(seat, order.source, order.target, order.ships);
    }
}

TEST(PlanReuseTest, ReusingPlansChangesNoLaunch) {
    struct Shape {
        int32_t planets, seats, fields;
        size_t fleets;
    };
    const Shape shapes[] = {{8, 3, 0, 10}, {12, 3, 3, 40}, {20, 4, 0, 80}, {30, 5, 8, 150}, {60, 6, 16, 400}};
    int plansCompared = 0;
    for (const Shape& shape : shapes) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            bench::BusyShape busy;
            busy.seed = seed * 7919u + uint32_t(shape.planets);
            busy.planets = shape.planets;
            busy.seats = shape.seats;
            busy.fields = shape.fields;
            busy.fleets = shape.fleets;
            const GameState start = bench::busyState(busy, Difficulty::Hard);
            for (int32_t seat = 1; seat <= shape.seats; ++seat) {
                GameState reused = start, scratch = start;
                hardAct(reused, seat);
                planFromScratch(scratch, seat);
                ASSERT_EQ(reused.fleets, scratch.fleets)
                    << shape.planets << " planets, " << shape.fields << " fields, seed " << seed << ", seat " << seat;
                ASSERT_EQ(reused.planets, scratch.planets);
                plansCompared += int(reused.fleets.size() - start.fleets.size());
            }
        }
    }
    EXPECT_GT(plansCompared, 100);  // the positions do make Hard launch
}

TEST(PlanReuseTest, ALaunchThroughAFieldRenewsTheLossesLaterPlansMeet) {
    // Both homes sit inside a field that takes half of what enters it. The first plan sends 19
    // from East to Rich (landing 10), leaving a remainder of 50 that the next fleet's loss
    // meets: Poor's need of 6 then takes 12 ships from West, not the 11 it took before, though
    // West's spare ships did not change.
    using test::planet;
    GameState state = test::makeState(
        MatchMode::RealTime, {planet("East", 0, 0, 2, 100, 0), planet("West", 0, 20, 2, 100, 0),
                              planet("Rich", 70, 0, 0, 9, 5), planet("Poor", -140, 20, 0, 5, 1),
                              planet("Far", 0, 3000, 1, 900, 1)},
        {test::field("rocks", 0, 10, 30, 0, 0, 50)});
    const HardPlan before = hardPlan(state, 2);
    ASSERT_EQ(before.orders.at(0), (Fleet{2, 0, 2, 19, 0, 10}));
    hardAct(state, 2);
    ASSERT_EQ(state.fleets.size(), 2u);
    EXPECT_EQ(state.fleets[0], (Fleet{2, 0, 2, 19, 0, 10}));
    EXPECT_EQ(state.fleets[1], (Fleet{2, 1, 3, 12, 0, 20}));
}

}  // namespace
}  // namespace vandrel
