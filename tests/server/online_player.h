// One player of the game's own online client in a test: its requests go through the game's
// online channel (or the sender given) to the server, and the board of its latest reply is kept.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

#include "online/online_client.h"
#include "test_player.h"

namespace vandrel::test {

inline int64_t steadyNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct OnlinePlayer {
    OnlineClient client;
    GameState board;
    MatchUpdate last;

    explicit OnlinePlayer(const ServerTarget& target)
        : client([target](std::string request) { return startOnlineRequest(std::move(request), target); }) {}
    explicit OnlinePlayer(OnlineSender sender) : client(std::move(sender)) {}
    void update() {
        last = client.update(steadyNowMs());
        if (last.present) board = last.snapshot;
    }
    // Commits greedy orders whenever the player may.
    void play() {
        if (client.status == RoomStatus::Playing && !client.ordersBlocked()) {
            client.localOrders = greedyOrders(board, size_t(client.orderLimit));
            client.sendTurn();
        }
    }
};

// Runs both players until the condition holds, at most a minute.
template <class Condition>
bool runUntil(OnlinePlayer& a, OnlinePlayer& b, Condition done) {
    const int64_t deadline = steadyNowMs() + 60'000;
    while (steadyNowMs() < deadline) {
        a.update();
        b.update();
        if (done()) return true;
        a.play();
        b.play();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace vandrel::test
