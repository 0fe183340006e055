// The match side of the online client: the orders going out and the boards coming back.
#include <algorithm>

#include "online/online_client.h"

namespace vandrel {

// For turn-based matches only. Setting awaiting makes ordersBlocked true, so a second press cannot
// queue the same turn again before readBoard takes in a new board.
void OnlineClient::sendTurn() {
    if (live || ordersBlocked()) return;
    awaiting = true;
    queue.push_back(turnRequest(ticket, matchNumber, turnNumber, localOrders));
    nextPoll = 0;
}

void OnlineClient::sendLaunches(const std::vector<TurnOrder>& orders) {
    if (!live || ordersBlocked()) return;
    for (const TurnOrder& order : orders) {
        // Sequence numbers rise by one for each order and are appended in that order, which lets
        // readBoard clear acknowledged launches from the front.
        const int32_t sequence = nextLaunchSeq++;
        pendingLaunches.push_back({sequence, order.source, order.target, order.ships});
        queue.push_back(launchRequest(ticket, matchNumber, sequence, order));
    }
    nextPoll = 0;
}

void OnlineClient::voteRematch() {
    if (status != RoomStatus::Finished || players <= 1 || awaiting || ownFlag) return;
    awaiting = true;
    queue.push_back(againRequest(ticket, matchNumber));
    nextPoll = 0;
}

bool OnlineClient::ordersBlocked() const {
    if (status != RoomStatus::Playing || !active) return true;
    // Real time stops taking orders at eight unacknowledged launches; turn based stops once
    // ownFlag is set or a request is awaited.
    return live ? pendingLaunches.size() >= 8 : ownFlag || awaiting;
}

// The values of the previous reply are still in the fields here.
bool OnlineClient::readBoard(int64_t now, const OnlineReply& reply, MatchUpdate& update) {
    orderLimit = reply.orderLimit;
    if (!reply.boardExpected() || !reply.board) return true;
    if (reply.live) {
        const bool continuing = live && matchNumber == reply.matchNumber;
        // Impacts already handed over are filtered by tick. If the last board was at tick 120, an
        // impact at 118 is dropped and one at 123 passes; a match just entered starts from -1.
        const int64_t after = continuing ? lastImpactTick : -1;
        update.impacts.clear();
        for (const Impact& impact : reply.impacts)
            if (impact.fleet.arrivalTick > after) update.impacts.push_back(impact);
        update.snapshot = *reply.board;
        lastImpactTick = update.snapshot.tick;
        if (!continuing) {
            pendingLaunches.clear();
            // Numbering resumes after the server's count: an acknowledged 7 makes the next launch
            // 8.
            nextLaunchSeq = reply.ackSequence + 1;
            launchFailedUntil = 0;
        }
        // An acknowledgement covers every earlier launch too: with 5 to 8 pending, 7 removes 5, 6
        // and 7. The failure flag speaks only for the launch numbered 7.
        while (!pendingLaunches.empty() && pendingLaunches.front().sequence <= reply.ackSequence) {
            if (!reply.ackSucceeded && pendingLaunches.front().sequence == reply.ackSequence)
                launchFailedUntil = now + 2000;
            pendingLaunches.pop_front();
        }
        if (reply.status == RoomStatus::Finished) pendingLaunches.clear();
        update.present = true;
        update.continuing = continuing;
        return true;
    }
    const bool sameMatch = matchNumber == reply.matchNumber;
    const bool sameTurn = turnNumber == reply.turnNumber;
    // A repeat of the board already shown is ignored, so awaiting and the local orders survive it.
    // A set refresh forces the board through.
    if (!refresh && sameMatch && sameTurn && players == reply.roster.players && status == reply.status) return true;
    update.snapshot = *reply.board;
    update.keepLocalOrders = !refresh && sameMatch && sameTurn && reply.status == RoomStatus::Playing;
    // The turn's opening state is passed on only for the very next turn: from turn 4 to 5, but not
    // from 4 to 6.
    if (!refresh && sameMatch && reply.turnNumber == turnNumber + 1 && reply.turnStart)
        update.turnStart = *reply.turnStart;
    if (!update.keepLocalOrders) localOrders.clear();
    awaiting = refresh = false;
    update.present = true;
    return true;
}

}  // namespace vandrel
