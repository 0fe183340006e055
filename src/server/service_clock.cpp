#include "server/service_clock.h"

#include <algorithm>

namespace vandrel {

ServiceTime serviceTime(int64_t wallMs, const ServiceClockRow& row) {
    if (row.beatMs < 0) return {wallMs - row.creditMs, row.resumedMs};
    const int64_t uncounted = std::max<int64_t>(0, wallMs - row.beatMs - kOutageAfterMs);
    const int64_t now = wallMs - row.creditMs - uncounted;
    // Within an outage not yet credited, every silence counts from its beginning, which is now.
    return {now, uncounted > 0 ? now : row.resumedMs};
}

bool beatServiceClockNow(Store& store, bool fromDatabase, int64_t wallMs) {
    if (!beginRequest(store)) return false;
    if (fromDatabase) wallMs = databaseNowMs(store);
    if (wallMs < 0 || !beatServiceClock(store, wallMs, kOutageAfterMs) || !commitRequest(store)) {
        rollbackRequest(store);
        return false;
    }
    return true;
}

}  // namespace vandrel
