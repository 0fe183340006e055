// The referee: brings a room's match up to the present and applies the players' orders with
// the game's own rules, so a board resolved by a client from the turn-start board equals the
// server's next one.
#pragma once

#include <cstdint>
#include <optional>

#include "server/room.h"
#include "sim/game_state.h"

namespace vandrel {

inline constexpr int64_t kTicketTimeoutMs = 30000;
// A POLL that finds nothing else to change records the ticket as seen (and the room as having
// a human) only when the last record is this old, so that it need not write the room: a silent
// ticket is dropped after 25 to 30 s, an empty room closed 115 to 120 s after its last human.
inline constexpr int64_t kSeenRefreshMs = 5000;
inline constexpr int64_t kEmptyRoomCloseMs = 120000;
inline constexpr int64_t kTurnDeadlineMs = 90000;
inline constexpr int64_t kLiveTickMs = 100;
// After a long stop the clock resumes instead of racing through the missed time.
inline constexpr int64_t kMaxCatchUpTicks = 600;
inline constexpr int32_t kTurnOrderLimit = 32;
inline constexpr size_t kMaxImpactsKept = 512;

// The room's board as a state (the server's seat numbers, remote rules).
std::optional<GameState> roomBoard(const Room& room);
void storeBoard(Room& room, const GameState& state);

// Starts the next match on the room's map with its human seats and AI rivals.
// False when the map cannot seat them (nothing changed then).
bool startMatch(Room& room, int64_t nowMs);

// Silent tickets leave, an empty room closes, and the match advances to now: a turn whose
// players have all committed (or whose time ran out) resolves, real time runs its ticks.
// Times are the service clock's (server/service_clock.h); a ticket's silence counts from the
// later of its last request and resumedMs, when the service last came back from an outage.
void bringUpToNow(Room& room, int64_t nowMs, int64_t resumedMs);

// The seat (1-based) leaves: before the start the seat is freed, during a match an AI of the
// room's level takes it over.
void leaveSeat(Room& room, int32_t seat);

// Turn based: every seat's orders launched in the turn's seat order, the turn-start board kept,
// and the turn resolved.
void resolveTurn(Room& room, GameState& state, int64_t nowMs);

// Real time: the impacts the seat has not been sent yet, and marks them sent.
std::vector<Impact> takeImpacts(Room& room, int32_t seat, int64_t boardTick);

}  // namespace vandrel
