// The service's own clock: wall time with the outages taken out. Every server refreshes a beat
// in the database a few times a second; a silence of the beat longer than kOutageAfterMs means
// no server was up (or none reached the database), and that time does not count. Tickets,
// turns, real-time matches and empty rooms all run on this clock, so an outage of every
// process or of the database is, for the rooms, a pause.
#pragma once

#include <cstdint>

#include "server/store.h"

namespace vandrel {

inline constexpr int64_t kClockBeatMs = 500;
inline constexpr int64_t kOutageAfterMs = 2000;

struct ServiceTime {
    int64_t nowMs = 0;
    // When the service last came back from an outage: silence before it counts from there.
    int64_t resumedMs = 0;
};

// The service time at wallMs. While the beat is silent for longer than kOutageAfterMs the clock
// stands still at the moment the outage began; the next beat credits the silence so that it
// goes on from there, never back.
ServiceTime serviceTime(int64_t wallMs, const ServiceClockRow& row);

// One beat in its own transaction, at the database's clock (fromDatabase) or at wallMs; false
// when the database could not be reached.
bool beatServiceClockNow(Store& store, bool fromDatabase, int64_t wallMs);

}  // namespace vandrel
