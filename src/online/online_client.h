// The client side of online play: the online channel's request queue and polling, the lobby
// operations, and the match side (turns, launches, rematch votes) whose replies become the
// boards the run loop shows. Every field is touched on the UI thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/pending_request.h"
#include "protocol/online_messages.h"
#include "sim/game_state.h"

namespace vandrel {

// A real-time launch sent and not yet acknowledged.
struct PendingLaunch {
    int32_t sequence = 0;
    int32_t source = 0;
    int32_t target = 0;
    int32_t ships = 0;
};

// What one reply hands to the run loop; everything but `present` matters only when it is set.
struct MatchUpdate {
    bool present = false;
    GameState snapshot;                  // the board, the own seat renumbered to 1
    std::optional<GameState> turnStart;  // turn based: the board the resolved turn began from
    std::vector<Impact> impacts;         // real time: landings since the previous board
    bool continuing = false;             // real time: same match as the previous real-time reply
    bool keepLocalOrders = false;        // turn based: same match and turn, planning goes on
};

// Starts one request on the online channel; tests put a scripted one in its place.
using OnlineSender = std::function<PendingRequest(std::string request)>;

inline constexpr const char* kConnectionInterrupted = "Connection interrupted. Retrying...";
inline constexpr const char* kLaunchFailed = "Fleet could not launch. Check the source garrison.";

class OnlineClient {
public:
    // The real online channel to the server of the current mode.
    OnlineClient();
    explicit OnlineClient(OnlineSender sender);

    // verb "QUICK" (param "" or "live"), "JOIN" (the room code) or "CREATE" (room settings).
    void begin(const std::string& verb, const std::string& param, const std::string& pilotName);
    void start();
    void leave();
    // Once per frame with the monotonic clock in milliseconds.
    MatchUpdate update(int64_t now);

    void sendTurn();
    void sendLaunches(const std::vector<TurnOrder>& orders);
    void voteRematch();

    bool canStart() const;
    // Between begin and leave: the client has a room, or is asking for one.
    bool inRoom() const { return !ticket.empty(); }
    bool inMatch() const;
    bool ordersBlocked() const;
    bool requestInFlight() const { return inFlight_.valid(); }
    // How many requests have finished, answered or not: the screens showing this client change.
    int64_t finishedRequests() const { return finishedRequests_; }

    int32_t aiRivals = 0;
    std::string roomCode;
    std::string message;
    std::optional<RoomStatus> status;  // none before the server's first answer and outside a room
    int32_t matchNumber = 0;
    int32_t turnNumber = 0;
    bool ownFlag = false;
    bool active = true;
    int32_t seat = 0;
    int32_t players = 0;
    int32_t capacity = 0;
    int32_t playersLeft = 0;
    int32_t readyCount = 0;
    std::vector<std::string> names;
    bool quick = false;
    bool live = false;
    int32_t orderLimit = kDefaultOrderLimit;
    std::vector<TurnOrder> localOrders;
    std::string ticket;
    std::string inFlightText;
    std::deque<std::string> queue;
    std::deque<PendingLaunch> pendingLaunches;
    int32_t nextLaunchSeq = 1;
    int64_t lastImpactTick = -1;
    int64_t launchFailedUntil = 0;
    int64_t nextPoll = 0;
    bool awaiting = false;
    bool refresh = false;

private:
    // False when the reply could not be read; nothing of it is applied then.
    bool readReply(int64_t now, const std::string& text, MatchUpdate& update);
    void readError(const std::string& code);
    bool readBoard(int64_t now, const OnlineReply& reply, MatchUpdate& update);
    void send(std::string request);

    OnlineSender sender_;
    PendingRequest inFlight_;
    int64_t finishedRequests_ = 0;
};

// The server's host name as the lobby names it ("Connecting to ...").
std::string onlineHostName();

}  // namespace vandrel
