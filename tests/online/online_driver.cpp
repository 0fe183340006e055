// A second player for the game's end-to-end tests: an OnlineClient without a window, talking
// to the workshop server of the current mode. It reports what happens on standard output, one
// line each, and stops by itself after at most two minutes.
//   online-driver host MAP_CODE STOP_FILE  creates a private room on the map, starts it once a
//                                          second player joined, plays every turn greedily
//                                          and votes for a rematch after the first match
//   online-driver quick-live STOP_FILE     a real-time Quick Match, played greedily
// Lines: "room CODE", "players N", "match N playing", "turn N" (a turn-based match at turn N, as the game shows it),
// "match N finished", "rival fleet" (the first board with another player's fleet on it), "left".
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "online/online_client.h"
#include "test_player.h"

namespace {

using namespace vandrel;

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool host = mode == "host" && argc == 4;
    if (!host && !(mode == "quick-live" && argc == 3)) {
        std::fprintf(stderr, "usage: online-driver host MAP_CODE STOP_FILE | quick-live STOP_FILE\n");
        return 2;
    }
    const std::filesystem::path stopFile = argv[argc - 1];

    OnlineClient client;
    if (host)
        client.begin("CREATE", "map " + std::string(argv[2]) + " 0 0", "Host");
    else
        client.begin("QUICK", "live", "");

    std::string lastRoom;
    std::optional<RoomStatus> lastStatus;
    int32_t lastPlayers = 0, lastMatch = 0, lastTurn = -1, finishedMatches = 0;
    GameState board;
    bool haveBoard = false;
    bool rivalFleetSeen = false;
    const int64_t deadline = nowMs() + 120'000;
    while (nowMs() < deadline && !std::filesystem::exists(stopFile)) {
        const MatchUpdate update = client.update(nowMs());
        if (update.present) {
            board = update.snapshot;
            haveBoard = true;
            for (const Fleet& fleet : board.fleets)
                if (fleet.seat != 1 && !rivalFleetSeen) {
                    rivalFleetSeen = true;
                    say("rival fleet");
                }
        }
        if (client.roomCode != lastRoom && !client.roomCode.empty()) say("room " + (lastRoom = client.roomCode));
        if (client.players != lastPlayers) say("players " + std::to_string(lastPlayers = client.players));
        if (client.status != lastStatus || client.matchNumber != lastMatch) {
            lastStatus = client.status;
            lastMatch = client.matchNumber;
            if (lastStatus == RoomStatus::Playing || lastStatus == RoomStatus::Finished)
                say("match " + std::to_string(lastMatch) + " " + roomStatusWord(*lastStatus));
            if (lastStatus == RoomStatus::Finished) ++finishedMatches;
            if (lastStatus == RoomStatus::Closed) say("closed: " + client.message);
        }
        if (client.status == RoomStatus::Playing && !client.live && client.turnNumber != lastTurn)
            say("turn " + std::to_string((lastTurn = client.turnNumber) + 1));
        if (host && client.canStart()) client.start();
        if (client.status == RoomStatus::Playing && haveBoard && !client.ordersBlocked()) {
            if (!client.live) {
                client.localOrders = test::greedyOrders(board, size_t(client.orderLimit));
                client.sendTurn();
            } else if (client.pendingLaunches.empty() && update.present) {
                client.sendLaunches(test::greedyOrders(board, 4));
            }
        }
        if (host && client.status == RoomStatus::Finished && finishedMatches == 1) client.voteRematch();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    client.leave();
    const int64_t leaveBy = nowMs() + 5000;
    while (nowMs() < leaveBy && (client.requestInFlight() || !client.queue.empty())) {
        client.update(nowMs());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    say("left");
    return 0;
}
