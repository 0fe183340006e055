// The online-play exchange: the room and match requests, and the OK/ERR reply every one of
// them gets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/game_state.h"
#include "sim/snapshot.h"

namespace vandrel {

// A room made from a map code (mapCode set) or from random settings.
struct RoomSettings {
    std::string mapCode;
    int32_t planets = 0;
    int32_t crowns = 0;
    int32_t density = 0;
    int32_t rivals = 0;
    int32_t difficulty = 0;  // 0 Easy .. 3 Very Hard
    bool live = false;       // random maps only; a map code carries its own mode
};

struct TurnOrder {
    int32_t source = 0;
    int32_t target = 0;
    int32_t ships = 0;
};

std::string quickRequest(std::string_view ticket, bool live);
std::string joinRequest(std::string_view ticket, std::string_view roomCode, std::string_view pilotName);
std::string createRequest(std::string_view ticket, const RoomSettings& room, std::string_view pilotName);
std::string startRequest(std::string_view ticket);
std::string pollRequest(std::string_view ticket);
std::string leaveRequest(std::string_view ticket);
std::string turnRequest(std::string_view ticket, int32_t matchNumber, int32_t turnNumber,
                        const std::vector<TurnOrder>& orders);
std::string launchRequest(std::string_view ticket, int32_t matchNumber, int32_t sequence, const TurnOrder& order);
std::string againRequest(std::string_view ticket, int32_t matchNumber);

inline constexpr int32_t kDefaultOrderLimit = 32;

// The ROOM part of an OK reply, or the defaults a Quick Match takes without one.
struct RoomRoster {
    int32_t players = 1;
    int32_t capacity = 2;
    int32_t playersLeft = 1;
    int32_t readyCount = 0;
    bool active = true;
    std::vector<std::string> names;  // private room while waiting: one per player, "" for "."
    int32_t aiRivals = 0;
    bool sent = false;               // false when these are the Quick Match defaults
    bool operator==(const RoomRoster&) const = default;
};

// A room's state, as the server keeps it and reports it in the reply's status word.
enum class RoomStatus : int32_t { Waiting, Playing, Finished, Closed };
const char* roomStatusWord(RoomStatus status);
std::optional<RoomStatus> roomStatusFromWord(std::string_view word);

struct OnlineReply {
    std::string errorCode;  // set for "ERR"; nothing below is meaningful then
    std::string roomCode;
    int32_t seat = 0;
    int32_t matchNumber = 0;
    int32_t turnNumber = 0;
    RoomStatus status = RoomStatus::Waiting;
    bool ownFlag = false;
    int32_t othersCount = 0;
    bool live = false;
    int32_t orderLimit = kDefaultOrderLimit;  // turn based
    int32_t ackSequence = 0;                  // live while playing or finished
    bool ackSucceeded = false;
    RoomRoster roster;
    // Only while "playing" or "finished": the board (line 2, seats renumbered so the own seat
    // is 1), and line 3: the board at the start of the resolved turn (turn based, none for
    // "-") or the impacts after the given tick (real time).
    std::optional<GameState> board;
    std::optional<GameState> turnStart;
    std::vector<Impact> impacts;

    bool boardExpected() const { return status == RoomStatus::Playing || status == RoomStatus::Finished; }
};

// privateRoom: the reply belongs to a JOIN or CREATE room (names and a roster are due).
// impactsAfterTick: impacts at or before this tick are checked but left out.
// Fails with one fixed message; nothing of a failed reply is returned.
ReadResult<OnlineReply> readOnlineReply(std::string_view text, bool privateRoom, int64_t impactsAfterTick = -1);

}  // namespace vandrel
