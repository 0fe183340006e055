// How often one caller may do something, counted in the database over a sliding window, so
// that every server process on one database counts together. Addresses are counted by their
// bucket (server/address_bucket.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/outcome.h"
#include "server/store.h"

namespace vandrel {

struct RateLimit {
    std::string_view counter;  // what is counted; the store keeps it with whom it counts
    int64_t windowMs = 60000;
    int64_t most = 0;  // uses allowed in any window
};

inline constexpr RateLimit kRoomEntriesPerAddress{"room", 60000, 20};
inline constexpr RateLimit kSocialPerKey{"social", 60000, 60};
// Several devices may share an address; a single flood from one may not go round the per-key
// limit with fresh keys.
inline constexpr RateLimit kSocialPerAddress{"social-from", 60000, 120};
inline constexpr RateLimit kScoresPerKey{"score", 60000, 60};
inline constexpr RateLimit kScoresPerAddress{"score-from", 60000, 120};
// Looking up whose a friend code is; the codes are too few to be secret from a scan otherwise.
inline constexpr RateLimit kInvitesPerAddress{"invite-from", 60000, 20};
// A pilot costs nothing to make (its key is the device's own), so an address makes few.
inline constexpr RateLimit kNewPilotsPerAddress{"pilots-from", 3600 * 1000, 10};
inline constexpr int64_t kLongestRateWindowMs = 3600 * 1000;

// Counts one use for `who` unless the window already holds the limit's most: then, and when
// the database does not answer, the request's refusal ("rate_limit" or "unavailable").
std::optional<Outcome> checkLimit(Store& store, const RateLimit& limit, std::string_view who, int64_t nowMs);

}  // namespace vandrel
