// The Impact list text: layout, round trip, renumbering, filtering and every rejection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/snapshot.h"
#include "sim_test_support.h"

namespace vandrel {
namespace {

using test::planet;

// Three planets at tick 10: impacts may arrive at tick 10 at the latest.
GameState stateAtTick10() {
    // Valid planet indexes here are 0 to 2, so index 3 in the rejection cases is the first one
    // past the end.
    GameState s = test::makeState(MatchMode::TurnBased,
                                  {planet("A", 0, 0, 1, 5, 1), planet("B", 100, 0, 2, 5, 1),
                                   planet("C", 0, 100, 0, 5, 0)});
    s.tick = 10;
    return s;
}

// After the count, the tokens of an impact are arrival tick, launch tick, seat, source, target,
// ships, previous owner and a flag that is the opposite of repelled. Fleet holds the launch tick
// before the arrival tick, but the text puts the arrival first, so launch 5 and arrival 10 are
// written as "10 5".
TEST(ImpactText, WritesEightTokensPerImpactAfterTheCount) {
    const Impact captured{Fleet{1, 0, 1, 3, 5, 10}, 2, false};
    const Impact repelled{Fleet{2, 1, 2, 7, 1, 9}, 0, true};
    EXPECT_EQ(writeImpact(captured), "10 5 1 0 1 3 2 1");
    EXPECT_EQ(writeImpacts({captured, repelled}), "2 10 5 1 0 1 3 2 1 9 1 2 1 2 7 0 0");
    EXPECT_EQ(writeImpacts({}), "0");
}

TEST(ImpactText, RoundTripsWithOwnSeatOne) {
    const std::vector<Impact> impacts = {{Fleet{1, 0, 1, 3, 5, 10}, 2, false},
                                         {Fleet{2, 1, 2, 7, 1, 9}, 0, true},
                                         {Fleet{3, 2, 0, 1, 0, 4}, 1, true}};
    // Own seat 1 leaves the seat numbers as they are and tick 0 filters nothing out, so the list
    // must come back equal, including the previous owner 0 of a neutral planet.
    const auto read = readImpacts(writeImpacts(impacts), stateAtTick10(), 1, 0);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(*read.value, impacts);
}

// Reading as own seat 2 exchanges seats 1 and 2 in both places: the fleet's seat 2 becomes 1 and
// the previous owner 1 becomes 2.
TEST(ImpactText, RenumbersBothSeats) {
    const auto read = readImpacts("1 10 5 2 0 1 3 1 1", stateAtTick10(), 2, 0);
    ASSERT_TRUE(read) << read.error;
    ASSERT_EQ(read.value->size(), 1u);
    EXPECT_EQ((*read.value)[0].fleet.seat, 1);
    EXPECT_EQ((*read.value)[0].previousOwner, 2);
    EXPECT_FALSE((*read.value)[0].repelled);
}

// The tick limit is exclusive: with 9 given, the arrivals at ticks 8 and 9 are dropped and only
// the one at tick 10 stays.
TEST(ImpactText, LeavesOutImpactsNotAfterTheGivenTickButStillValidatesThem) {
    const auto read = readImpacts("3 8 5 1 0 1 3 2 0 9 5 1 0 1 3 2 1 10 5 1 0 1 3 2 1",
                                  stateAtTick10(), 1, 9);
    ASSERT_TRUE(read) << read.error;
    ASSERT_EQ(read.value->size(), 1u);
    EXPECT_EQ((*read.value)[0].fleet.arrivalTick, 10);

    // The first impact has seat 0 and arrives at tick 8, so the filter would drop it. The whole
    // text must still fail instead of yielding the valid second impact.
    const auto invalidEarly = readImpacts("2 8 5 0 0 1 3 2 0 10 5 1 0 1 3 2 1", stateAtTick10(), 1, 9);
    EXPECT_FALSE(invalidEarly.value.has_value());
    EXPECT_EQ(invalidEarly.error, "Invalid impact");
}

// The count in front matches the impacts that follow, so a text of 513 can fail only because of
// the limit of 512, not for being short.
std::string repeatedImpacts(int count) {
    std::string out = std::to_string(count);
    for (int i = 0; i < count; ++i) out += " 10 5 1 0 1 3 2 1";
    return out;
}

struct ImpactCase {
    const char* label;
    std::string text;
    int32_t ownSeat = 1;
    const char* error = nullptr;  // nullptr: the read succeeds
};

TEST(ImpactText, AcceptsOrRejectsWithTheExactMessage) {
    // Own seats run from 1 to 59. A fleet's seat 0 lies within the seat range but stands for
    // neutral, which cannot send ships, so it gives "Invalid impact" while -1 and 60 give "Invalid
    // seat".
    const std::vector<ImpactCase> cases = {
        {"none", "0"},
        {"one", "1 10 5 1 0 1 3 2 1"},
        {"512", repeatedImpacts(512)},
        {"own seat 59", "1 10 5 1 0 1 3 2 1", 59},
        {"count -1", "-1", 1, "Invalid impact count"},
        {"count 513", repeatedImpacts(513), 1, "Invalid impact count"},
        {"seat 60", "1 10 5 60 0 1 3 2 1", 1, "Invalid seat"},
        {"seat -1", "1 10 5 -1 0 1 3 2 1", 1, "Invalid seat"},
        {"previous owner 60", "1 10 5 1 0 1 3 60 1", 1, "Invalid seat"},
        {"previous owner -1", "1 10 5 1 0 1 3 -1 1", 1, "Invalid seat"},
        {"own seat 0", "1 10 5 1 0 1 3 2 1", 0, "Invalid seat"},
        {"own seat 60", "1 10 5 1 0 1 3 2 1", 60, "Invalid seat"},
        {"seat 0", "1 10 5 0 0 1 3 2 1", 1, "Invalid impact"},
        {"arrives after the state's tick", "1 11 5 1 0 1 3 2 1", 1, "Invalid impact"},
        {"launch -1", "1 10 -1 1 0 1 3 2 1", 1, "Invalid impact"},
        {"launch at arrival", "1 10 10 1 0 1 3 2 1", 1, "Invalid impact"},
        {"launch after arrival", "1 9 10 1 0 1 3 2 1", 1, "Invalid impact"},
        {"source not a planet", "1 10 5 1 3 1 3 2 1", 1, "Invalid impact"},
        {"target not a planet", "1 10 5 1 0 3 3 2 1", 1, "Invalid impact"},
        {"no ships", "1 10 5 1 0 1 0 2 1", 1, "Invalid impact"},
        {"negative ships", "1 10 5 1 0 1 -3 2 1", 1, "Invalid impact"},
    };
    const GameState state = stateAtTick10();
    for (const ImpactCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto read = readImpacts(c.text, state, c.ownSeat, 0);
        // The pointer must be tested first, because a null error marks a case that has to succeed
        // and cannot be compared as text.
        if (c.error) {
            EXPECT_FALSE(read.value.has_value());
            EXPECT_EQ(read.error, c.error);
        } else {
            EXPECT_TRUE(read.value.has_value()) << read.error;
        }
    }
}

TEST(ImpactText, RejectsMalformedAndShortTexts) {
    const std::vector<std::string> texts = {
        "",
        "x",
        "1 10 5 1 0 1 3 2",           // ends early
        "2 10 5 1 0 1 3 2 1",         // second impact missing
        "1 10 5 1 0 1 3x 2 1",
        "1 10 5 1 0 1 2147483648 2 1",  // ships beyond 32 bits
        "1 10 5 1 -1 1 3 2 1",          // negative planet index
        "1 10 5 4294967297 0 1 3 2 1",  // seat would wrap to 1
    };
    const GameState state = stateAtTick10();
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const auto read = readImpacts(text, state, 1, 0);
        EXPECT_FALSE(read.value.has_value());
        // These texts break the number format or end early, so the test asks only for some message
        // and leaves its wording open.
        EXPECT_FALSE(read.error.empty());
    }
}

}  // namespace
}  // namespace vandrel
