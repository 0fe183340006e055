#include "play/send_amounts.h"

#include <gtest/gtest.h>

#include "input_fixture.h"

namespace vandrel {
namespace {

using testing::matchOn;
using testing::planetAt;

Match garrisons(std::vector<int32_t> ships) {
    std::vector<Planet> planets;
    for (size_t i = 0; i < ships.size(); ++i) planets.push_back(planetAt(100 * int32_t(i), 100, 1, ships[i]));
    planets.push_back(planetAt(600, 300, 2, 10));
    return matchOn(planets);
}

struct PercentCase {
    std::vector<int32_t> ships;
    double percent;
    std::vector<int32_t> sends;
};

TEST(SendAmounts, ShareOfTheLargestGarrison) {
    const PercentCase cases[] = {
        {{9}, 50, {4}},             // integer share of one planet
        {{9}, 1, {1}},              // one planet always sends at least one ship
        {{9}, 0.4, {0}},            // ... unless the share rounds to nothing
        {{10, 6, 2}, 50, {5, 5, 2}},  // several: the largest's share, limited by each garrison
        {{3, 1}, 50, {2, 1}},       // 1.5 rounds away from zero
        {{1, 1}, 1, {0, 0}},        // several planets get no minimum of one
        {{0}, 50, {0}},
        {{7}, 100, {7}},
    };
    for (const PercentCase& c : cases) {
        Match match = garrisons(c.ships);
        PlayView playView;
        playView.fleetPercent = c.percent;
        for (size_t i = 0; i < c.ships.size(); ++i) playView.selection.push_back(int32_t(i));
        SendAmounts amounts = sendAmounts(match, playView);
        int64_t total = 0;
        for (size_t i = 0; i < c.ships.size(); ++i) {
            EXPECT_EQ(amounts.from(int32_t(i)), c.sends[i]) << "planet " << i << " at " << c.percent;
            total += c.sends[i];
        }
        EXPECT_EQ(amounts.total, total);
        EXPECT_EQ(amounts.from(int32_t(c.ships.size())), 0);  // the rival planet is not selected
    }
}

TEST(SendAmounts, NothingSelectedSendsNothing) {
    PlayView playView;
    Match match = garrisons({9, 4});
    SendAmounts amounts = sendAmounts(match, playView);
    EXPECT_EQ(amounts.total, 0);
    EXPECT_EQ(amounts.largest, 0);
    EXPECT_EQ(amounts.perPlanet.size(), 3u);
}

TEST(SendAmounts, AutoModeKeepsTheReserveOfTheLargestGarrison) {
    PlayView playView;
    Match match = garrisons({12, 8, 3});
    playView.autoMode = true;
    playView.fleetPercent = 50;
    playView.selection = {0, 1, 2};
    // No automatic order yet: the percentage decides, and every planet keeps M - A.
    SendAmounts amounts = sendAmounts(match, playView);
    EXPECT_EQ(amounts.largest, 12);
    EXPECT_FALSE(amounts.keep.has_value());
    EXPECT_EQ(amounts.amount, 6);
    EXPECT_EQ(amounts.reserve(), 6);
    EXPECT_EQ(amounts.from(0), 6);
    EXPECT_EQ(amounts.from(1), 2);
    EXPECT_EQ(amounts.from(2), 0);

    // An automatic order on planet 1 with a peak above every garrison: its keep sets the
    // reserve, and the planet with the order sends nothing itself.
    match.orderBook.orders[1] = AutoOrder{4, 14, {3}};
    amounts = sendAmounts(match, playView);
    EXPECT_EQ(amounts.largest, 14);
    ASSERT_TRUE(amounts.keep.has_value());
    EXPECT_EQ(*amounts.keep, 4);
    EXPECT_EQ(amounts.amount, 10);
    EXPECT_EQ(amounts.from(0), 8);
    EXPECT_EQ(amounts.from(1), 0);
    EXPECT_EQ(amounts.from(2), 0);
    EXPECT_EQ(amounts.total, 8);

    // Outside Auto mode the order changes nothing.
    playView.autoMode = false;
    amounts = sendAmounts(match, playView);
    EXPECT_EQ(amounts.largest, 12);
    EXPECT_EQ(amounts.total, 6 + 6 + 3);
}

}  // namespace
}  // namespace vandrel
