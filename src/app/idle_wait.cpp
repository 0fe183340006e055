/*
 * Tests the states in order, so a moving replay gives 0, not 150.
 */
#include "app/idle_wait.h"

namespace vandrel {

int idleWaitMilliseconds(const IdleState& idle) {
    if (idle.somethingMoves) return 0;
    if (idle.onReplayScreen) return 150;
    if (idle.inOnlineRoom || idle.friendsOpen) return 100;
    return 500;
}

}  // namespace vandrel
