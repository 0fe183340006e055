/*
 * Checks that centredRanks turns fitness into evenly spaced ranks centred on zero, where equal
 * values share the mean of the places they fill.
 */
#include <gtest/gtest.h>

#include "optimiser.h"

namespace vandrel {
namespace {

TEST(CentredRanks, EqualFitnessSharesOneRank) {
    struct Case {
        std::vector<double> fitness, ranks;
    };
    // In {2, 1, 1, 3} the two 1s fill places 0 and 1, so each gets 0.5 / 3 - 0.5 = -1/3.
    const std::vector<Case> cases = {
        {{3, 1, 2}, {0.5, -0.5, 0}},
        {{1, 1, 1, 1}, {0, 0, 0, 0}},
        {{2, 1, 1, 3}, {1.0 / 6, -1.0 / 3, -1.0 / 3, 0.5}},
        {{0.5, 0.25, 0.5, 0.25, 0.75}, {0.125, -0.375, 0.125, -0.375, 0.5}},
        {{7}, {0}},
    };
    for (const Case& c : cases) {
        const std::vector<double> ranks = centredRanks(c.fitness);
        ASSERT_EQ(ranks.size(), c.ranks.size());
        for (size_t i = 0; i < ranks.size(); ++i) EXPECT_DOUBLE_EQ(ranks[i], c.ranks[i]) << i;
    }
    // The evaluation order of tied values changes nothing but their places.
    EXPECT_EQ(centredRanks({1, 2, 1}), (std::vector<double>{-0.25, 0.5, -0.25}));
}

}  // namespace
}  // namespace vandrel
