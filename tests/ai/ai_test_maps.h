// Small maps shared by the rival tests.
#pragma once

#include <gtest/gtest.h>

#include "sim_test_support.h"

namespace vandrel::test {

// Seat 2 holds Lost (index 0) and Safe (2); Lost's route to the neutral prize (1, 5 ships)
// ends in a vortex core, Safe's is clear. Seat 1 sits far off.
inline GameState lostRouteMap() {
    GameState state = makeState(MatchMode::RealTime,
                                {planet("Lost", 0, 0, 2, 40, 0), planet("Prize", 140, 0, 0, 5, 3),
                                 planet("Safe", 0, 300, 2, 40, 0), planet("Far", 0, 3000, 1, 900, 1)},
                                {field("eye", 70, 0, 30, 50, 10, 0)});
    EXPECT_TRUE(state.route(0, 1).lost);
    EXPECT_FALSE(state.route(2, 1).lost);
    return state;
}

}  // namespace vandrel::test
