/*
 * Counts uses under the limit's counter joined with the caller; the counter is locked before
 * counting, and a refused use is not recorded, so it takes no room.
 */
#include "server/rate_limits.h"

#include <string>

namespace vandrel {

std::optional<Outcome> checkLimit(Store& store, const RateLimit& limit, std::string_view who, int64_t nowMs) {
    const std::string counter = std::string(limit.counter) + " " + std::string(who);
    if (!lockAttempts(store, counter)) return unavailable();
    if (countAttempts(store, counter, nowMs - limit.windowMs + 1) >= limit.most) return refuse("rate_limit");
    if (!recordAttempt(store, counter, nowMs, nowMs - limit.windowMs)) return unavailable();
    return std::nullopt;
}

}  // namespace vandrel
