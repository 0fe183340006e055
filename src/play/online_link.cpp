/*
 * Changes the link's own copy at once and queues requests for the room in the order they were
 * made. Edits of the plan go through ordersChanged, which sends the whole list as it stands, not
 * the single change.
 */
#include "play/online_link.h"

#include <utility>

namespace vandrel {

namespace {

void request(OnlineLink& link, OnlineRequestKind kind, std::vector<TurnOrder> orders = {}, std::string message = {}) {
    link.requests.push_back({kind, std::move(orders), std::move(message)});
}

// The room is told the planned list as it stands after the last of a row of changes.
void ordersChanged(OnlineLink& link) {
    // Only the newest request may be overwritten: two planOrder calls in a row leave one request
    // with both orders, but after a queued message or commit the list goes behind it, so the order
    // holds.
    if (!link.requests.empty() && link.requests.back().kind == OnlineRequestKind::PlannedOrders)
        link.requests.back().orders = link.plannedOrders;
    else
        request(link, OnlineRequestKind::PlannedOrders, link.plannedOrders);
}

}  // namespace

void planOrder(OnlineLink& link, const TurnOrder& order) {
    link.plannedOrders.push_back(order);
    ordersChanged(link);
}

void dropOrdersFrom(OnlineLink& link, int32_t source) {
    // A source with nothing planned queues no request.
    if (std::erase_if(link.plannedOrders, [&](const TurnOrder& order) { return order.source == source; }) > 0)
        ordersChanged(link);
}

void clearPlannedOrders(OnlineLink& link) {
    link.plannedOrders.clear();
    ordersChanged(link);
}

void showRoomMessage(OnlineLink& link, const std::string& message) {
    link.message = message;
    request(link, OnlineRequestKind::Message, {}, message);
}

void sendLaunches(OnlineLink& link, std::vector<TurnOrder> launched) {
    request(link, OnlineRequestKind::Launches, std::move(launched));
}

void commitTurn(OnlineLink& link) { request(link, OnlineRequestKind::CommitTurn); }

void leaveRoom(OnlineLink& link) { request(link, OnlineRequestKind::Leave); }

}  // namespace vandrel
