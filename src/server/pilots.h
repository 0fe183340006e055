// The pilots' requests: the friends service (SOCIAL) and the campaign records (SCORE2, RECORDS,
// BOARD2). A pilot is known by the stored id of its key; a new key gets a friend code of its own.
#pragma once

#include <cstdint>
#include <optional>

#include "protocol/request_reader.h"
#include "server/outcome.h"
#include "server/store.h"

namespace vandrel {

inline constexpr int64_t kMaxFriends = 200;  // accepted friends; requests do not count
// Requests waiting for a pilot are kept apart from its friends, the newest of them only.
inline constexpr int64_t kMaxWaitingRequests = 50;
inline constexpr int64_t kMaxInbox = 20;
// No match leaves more ships than this; a larger count would only overflow the board's sums.
inline constexpr int64_t kMaxScoreShips = int64_t(1) << 40;

// The pilot of the key, made on first sight with a fresh eight-digit friend code, unless its
// address has made too many lately; without a pilot, the refusal.
struct KnownPilot {
    std::optional<PilotRow> pilot;
    Outcome refusal;
};
KnownPilot ensurePilot(Store& store, std::string_view pilotKey, std::string_view address, int64_t nowMs);

// pilotKey fields hold stored ids by now; address is the caller's bucket (server/address_bucket.h).
Outcome socialRequest(Store& store, const ServerRequest& r, std::string_view address, int64_t nowMs);
Outcome scoreRequest(Store& store, const ServerRequest& r, std::string_view address, int64_t nowMs);
Outcome levelRecordsRequest(Store& store, const ServerRequest& r);
Outcome boardRequest(Store& store, const ServerRequest& r);

}  // namespace vandrel
