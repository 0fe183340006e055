#pragma once

namespace vandrel {

// What decides how long the input poll may sleep after a frame.
struct IdleState {
    bool somethingMoves = false;  // a running match, a drag, a playing replay, a celebration
    bool onReplayScreen = false;
    bool inOnlineRoom = false;
    bool friendsOpen = false;
};

// Milliseconds the next input poll may wait for events: 0 while anything moves, else a short
// wait on screens that poll a server or play back, and half a second otherwise.
int idleWaitMilliseconds(const IdleState& idle);

}  // namespace vandrel
