/*
 * Joins the online client to the match on screen. Requests from the play screen go to the client,
 * the client is updated, a new board is written into the match, and the room's state is copied
 * back. Outside live play a turn is played out from its start when the update brings one; a live
 * board is adopted as it arrives. Either way the player's own outstanding orders may be launched
 * again on the new board.
 */
#include "app/online_step.h"

#include <utility>
#include <vector>

#include "play/match_clock.h"

namespace vandrel {

namespace {

void launchAgain(GameState& state, int32_t source, int32_t target, int32_t ships) {
    state.launch(1, uint64_t(source), uint64_t(target), ships);
}

// A new online match (the first board of a room, or a rematch): a fresh play view.
void startOnlineMatch(Game& game, const MatchUpdate& update) {
    game.match = Match(update.turnStart ? *update.turnStart : update.snapshot);
    game.playView = {};
    game.onlineMatchNumber = game.online.matchNumber;
}

// The room's side of the link as the client has it now.
void copyRoom(const OnlineClient& online, OnlineLink& link) {
    link.present = true;
    link.status = online.status;
    link.roomCode = online.roomCode;
    link.message = online.message;
    link.seat = online.seat;
    link.playersLeft = online.playersLeft;
    link.readyCount = online.readyCount;
    link.active = online.active;
    link.live = online.live;
    link.ownFlag = online.ownFlag;
    link.awaiting = online.awaiting;
    link.ordersBlocked = online.ordersBlocked();
    link.orderLimit = online.orderLimit;
    link.plannedOrders = online.localOrders;
    link.launchesInFlight = online.pendingLaunches.size();
}

void handOn(OnlineClient& online, OnlineRequest& request) {
    switch (request.kind) {
    // Replaces the whole plan rather than adding to it.
    case OnlineRequestKind::PlannedOrders: online.localOrders = std::move(request.orders); break;
    case OnlineRequestKind::Launches: online.sendLaunches(request.orders); break;
    case OnlineRequestKind::CommitTurn: online.sendTurn(); break;
    case OnlineRequestKind::Leave: online.leave(); break;
    case OnlineRequestKind::Message: online.message = std::move(request.message); break;
    }
}

// Writes the client's new board, if it has one, into the match.
void takeUpdate(Game& game, MatchUpdate& update) {
    OnlineClient& online = game.online;
    if (!update.present) return;
    // Any one of these means the board belongs to a match not yet on screen: a local match, a link
    // not set up, or another match number, as after a rematch.
    if (!game.match.serverDriven() || !game.match.online.present || game.onlineMatchNumber != online.matchNumber)
        startOnlineMatch(game, update);
    Match& match = game.match;
    match.online.present = true;
    const int32_t participants = online.players + online.aiRivals;
    // With two participants and seat 1 or 2 this is 0. Two players and one AI rival make 3, so
    // seat 2 then gives 2.
    match.ownServerSeat = participants > 2 || online.seat > 2 ? online.seat : 0;
    match.pendingState = update.snapshot;

    if (!online.live) {
        if (update.turnStart) {
            // Recorded before the move below gives turnStart away; the snapshot follows, so the
            // recorder gets the turn's start and end in order.
            recordFrame(match.recorder, *update.turnStart);
            match.state = std::move(*update.turnStart);
            match.state.commitTurn();  // a server-driven state only starts resolving
        } else {
            match.state = update.snapshot;
        }
        recordFrame(match.recorder, update.snapshot);
        if (update.keepLocalOrders)
            for (const TurnOrder& order : online.localOrders)
                launchAgain(match.state, order.source, order.target, order.ships);
    } else {
        match.recorder.impacts.insert(match.recorder.impacts.end(), update.impacts.begin(), update.impacts.end());
        recordFrame(match.recorder, update.snapshot);
        // The snapshot is moved away here, so pendingState and the recorder must have taken theirs
        // first.
        adoptServerState(match, std::move(update.snapshot), update.continuing);
        // The adopted board is the server's, so launches the client still has pending are put on
        // it again.
        for (const PendingLaunch& launch : online.pendingLaunches)
            launchAgain(match.state, launch.source, launch.target, launch.ships);
        for (const Impact& impact : update.impacts) match.notices.push_back({impact, 0});
    }
    game.navigation.appScreen = AppScreen::Playing;
    match.canResume = true;
    match.paused = false;
}

}  // namespace

bool inOnlineRoom(const Game& game) { return game.onlineUi.page == OnlinePage::Room; }

void exchangeOnlineLink(Game& game) {
    OnlineLink& link = game.match.online;
    // Emptying the list first means each request is handed on once, however often this runs in a
    // frame.
    std::vector<OnlineRequest> requests = std::exchange(link.requests, {});
    for (OnlineRequest& request : requests) handOn(game.online, request);
    if (link.present) copyRoom(game.online, link);
}

void updateOnlineMatch(Game& game, int64_t nowMs) {
    exchangeOnlineLink(game);
    OnlineClient& online = game.online;
    MatchUpdate update = online.update(nowMs);
    followClient(game.onlineUi, online);
    // A reply may change what the room's screens show, so the frame is drawn again.
    if (online.finishedRequests() != game.onlineRequestsSeen) {
        game.onlineRequestsSeen = online.finishedRequests();
        game.drawNext = true;
    }
    takeUpdate(game, update);
    // takeUpdate may have put a new match in place; this second exchange fills in its link within
    // the same frame.
    exchangeOnlineLink(game);
}

}  // namespace vandrel
