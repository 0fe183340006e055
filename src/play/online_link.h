// What the play screen knows of the online room its match is played in, and what it asks of
// the room. The run loop copies the room's side in from the online client and hands the
// requests on to it (app/online_step), so the play screen never holds the client itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/online_messages.h"

namespace vandrel {

inline constexpr const char* kTooManyFleets = "Too many fleets for this turn. Select fewer or clear orders.";

enum class OnlineRequestKind : int32_t { PlannedOrders, Launches, CommitTurn, Leave, Message };

struct OnlineRequest {
    OnlineRequestKind kind = OnlineRequestKind::PlannedOrders;
    std::vector<TurnOrder> orders;  // PlannedOrders: the whole list as it now stands; Launches: the fleets sent
    std::string message;            // Message: the room's message
};

struct OnlineLink {
    bool present = false;  // the match is played in an online room
    std::optional<RoomStatus> status;
    std::string roomCode;
    std::string message;
    int32_t seat = 0;
    int32_t playersLeft = 0;
    int32_t readyCount = 0;
    bool active = true;
    bool live = false;
    bool ownFlag = false;
    bool awaiting = false;
    bool ordersBlocked = true;
    int32_t orderLimit = kDefaultOrderLimit;
    std::vector<TurnOrder> plannedOrders;  // turn based: this turn's orders
    size_t launchesInFlight = 0;           // real time: launches sent and not yet acknowledged
    std::vector<OnlineRequest> requests;   // in the order made, until the run loop hands them on
};

// Each change is made here at once, so the rest of the frame sees it, and queued for the room.
void planOrder(OnlineLink& link, const TurnOrder& order);
void dropOrdersFrom(OnlineLink& link, int32_t source);
void clearPlannedOrders(OnlineLink& link);
void showRoomMessage(OnlineLink& link, const std::string& message);
void sendLaunches(OnlineLink& link, std::vector<TurnOrder> launched);
void commitTurn(OnlineLink& link);
void leaveRoom(OnlineLink& link);

}  // namespace vandrel
