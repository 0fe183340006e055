/*
 * Checks the wait idleWaitMilliseconds picks for each idle state, from a table of cases.
 */
#include "app/idle_wait.h"

#include <gtest/gtest.h>

namespace vandrel {
namespace {

TEST(IdleWait, NoWaitWhileAnythingMovesElseByScreen) {
    struct Case {
        IdleState idle;
        int expected;
    };
    // The combined cases fix the precedence: movement forces 0 whatever else is set, and the
    // replay screen's 150 wins over the online room's 100.
    const Case cases[] = {
        {{}, 500},
        {{.somethingMoves = true}, 0},
        {{.somethingMoves = true, .onReplayScreen = true, .inOnlineRoom = true}, 0},
        {{.onReplayScreen = true}, 150},
        {{.onReplayScreen = true, .inOnlineRoom = true}, 150},
        {{.inOnlineRoom = true}, 100},
        {{.friendsOpen = true}, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(idleWaitMilliseconds(c.idle), c.expected)
            << c.idle.somethingMoves << c.idle.onReplayScreen << c.idle.inOnlineRoom << c.idle.friendsOpen;
    }
}

}  // namespace
}  // namespace vandrel
