/*
 * Runs an online session as a queue of text requests with at most one in flight. begin, start and
 * leave queue commands; update, called each frame, collects a finished reply, applies it and sends
 * the next command or, when none waits, a poll. The ticket made by begin ties replies to their
 * session. readReply passes error codes to readError and boards to the MatchUpdate that update
 * returns.
 */
#include "online/online_client.h"

#include <algorithm>
#include <utility>

#include "net/server_client.h"
#include "platform/random_source.h"

namespace vandrel {

namespace {

// rfind from position 0 can match only at the very start, so the rest of the text is not searched.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string errorMessage(const std::string& code, bool privateRoomConnecting) {
    if (code == "room_unavailable") return "That room is full or no longer available.";
    if (code == "expired") return "This session has expired.";
    if (code == "rate_limit") return "Too many attempts. Try again in a minute.";
    // bad_request is read as a version mismatch only while a private room has had no answer yet;
    // later it gets the general message.
    if (code == "upgrade_required" || (code == "bad_request" && privateRoomConnecting))
        return "The client and server need matching private-room support.";
    return "Match unavailable. Try again.";
}

}  // namespace

std::string onlineHostName() { return ServerClient::gameServerHost(); }

OnlineClient::OnlineClient()
    : OnlineClient([](std::string request) { return startOnlineRequest(std::move(request)); }) {}

OnlineClient::OnlineClient(OnlineSender sender) : sender_(std::move(sender)) {}

// Builds, for example, "JOIN", the ticket, "K7", "lobby" and the pilot name, separated by spaces.
// QUICK takes neither "lobby" nor a name. The request is appended without clearing the queue, so a
// leave still waiting for the previous room goes out first.
void OnlineClient::begin(const std::string& verb, const std::string& param, const std::string& pilotName) {
    ticket = makeRandomId();
    std::string request = verb + " " + ticket;
    if (!param.empty()) request += " " + param;
    if (verb != "QUICK") {
        request += " lobby";
        if (!pilotName.empty()) request += " " + pilotName;
    }
    queue.push_back(std::move(request));

    quick = verb == "QUICK";
    live = false;
    pendingLaunches.clear();
    lastImpactTick = -1;
    nextLaunchSeq = 1;
    launchFailedUntil = 0;
    status.reset();
    message = "Connecting to " + onlineHostName();
    roomCode.clear();
    localOrders.clear();
    awaiting = refresh = ownFlag = false;
    active = true;
    seat = players = capacity = playersLeft = readyCount = matchNumber = turnNumber = aiRivals = 0;
    orderLimit = kDefaultOrderLimit;
    names.clear();
    // Zero is always due, so the next update sends at once unless a request is still in flight.
    nextPoll = 0;
}

void OnlineClient::start() {
    if (!canStart()) return;
    // Makes canStart false, so a second press cannot queue another start before this one is
    // answered.
    awaiting = true;
    queue.push_back(startRequest(ticket));
    nextPoll = 0;
}

void OnlineClient::leave() {
    if (!ticket.empty()) {
        // Commands not yet sent are pointless once the room is left; only the leave request
        // remains. The ticket is cleared after building it, so a late reply to the old session is
        // no longer applied.
        queue.clear();
        queue.push_back(leaveRequest(ticket));
    }
    ticket.clear();
    status.reset();
    localOrders.clear();
    pendingLaunches.clear();
    live = false;
    nextPoll = 0;
}

bool OnlineClient::canStart() const {
    return status == RoomStatus::Waiting && !quick && seat == 1 && players > 1 && !awaiting;
}

bool OnlineClient::inMatch() const { return inRoom() && (status == RoomStatus::Playing || status == RoomStatus::Finished); }

void OnlineClient::send(std::string request) {
    inFlightText = std::move(request);
    inFlight_ = sender_(inFlightText);
}

MatchUpdate OnlineClient::update(int64_t now) {
    MatchUpdate update;
    if (inFlight_.valid()) {
        std::optional<RequestOutcome> outcome = inFlight_.poll();
        if (!outcome) return update;
        ++finishedRequests_;
        // The empty check matters because find("") matches any text. A reply from a room already
        // left is dropped here, and a failed leave is not retried.
        const bool belongs = !ticket.empty() && inFlightText.find(ticket) != std::string::npos;
        bool failed = outcome->failed;
        if (!failed && belongs) failed = !readReply(now, outcome->text, update);
        // A waiting command goes out in this same call. Otherwise the next poll comes after 250 ms
        // in a live match being played and after 1000 ms elsewhere.
        nextPoll = !queue.empty() ? now : now + (live && status == RoomStatus::Playing ? 250 : 1000);
        if (failed) {
            if (belongs) {
                message = kConnectionInterrupted;
                // A lost command returns to the front so that later ones cannot overtake it. A
                // poll is simply built anew.
                if (!startsWith(inFlightText, "POLL ")) queue.push_front(inFlightText);
            }
            // Overrides the delay above, so even queued commands wait 2 seconds after a failure.
            nextPoll = now + 2000;
        }
    }
    if (now >= nextPoll) {
        if (!queue.empty()) {
            std::string request = std::move(queue.front());
            queue.pop_front();
            send(std::move(request));
        } else if (inRoom() && status != RoomStatus::Closed) {
            // Polling stops once the room is closed, while queued commands are still sent by the
            // branch above.
            send(pollRequest(ticket));
        }
    }
    return update;
}

void OnlineClient::readError(const std::string& code) {
    awaiting = false;
    if (code == "need_players") {
        message = "Waiting for another player.";
    } else if (code == "host_only") {
        message = "Only the host can start.";
    } else if (code == "illegal_orders" || code == "already_committed") {
        refresh = true;
        message = "Orders rejected. Refreshing the board.";
    } else {
        // Must be read before status is overwritten: no status means the server has not yet
        // answered for this room.
        const bool connecting = !status.has_value();
        status = RoomStatus::Closed;
        message = errorMessage(code, connecting && !quick);
    }
}

bool OnlineClient::readReply(int64_t now, const std::string& text, MatchUpdate& update) {
    const ReadResult<OnlineReply> read = readOnlineReply(text, !quick);
    if (!read) return false;
    const OnlineReply& reply = *read.value;
    if (!reply.errorCode.empty()) {
        readError(reply.errorCode);
        // An error code is still a readable answer, so update must not treat it as a failure and
        // send the command again.
        return true;
    }
    // Comes before the assignments below, so an unreadable board leaves the room fields as they
    // were.
    if (!readBoard(now, reply, update)) return false;

    const RoomRoster& roster = reply.roster;
    roomCode = reply.roomCode;
    seat = reply.seat;
    players = roster.players;
    capacity = roster.capacity;
    playersLeft = roster.playersLeft;
    readyCount = roster.readyCount;
    active = roster.active;
    aiRivals = roster.aiRivals;
    status = reply.status;
    ownFlag = reply.ownFlag;
    live = reply.live;
    matchNumber = reply.matchNumber;
    turnNumber = reply.turnNumber;
    names = status == RoomStatus::Waiting && !quick ? roster.names : std::vector<std::string>{};
    message = status == RoomStatus::Closed ? "The room closed or expired." : "";
    // A poll already in flight when start was called may be answered first; its reply must not
    // lift the wait for the start request.
    if (!startsWith(inFlightText, "POLL ")) awaiting = false;
    // Set last because the message was just reset; each reply before launchFailedUntil shows the
    // notice again.
    if (live && status == RoomStatus::Playing && now < launchFailedUntil) message = kLaunchFailed;
    return true;
}

}  // namespace vandrel
