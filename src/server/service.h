// One request in, one reply out: each request is one transaction that loads the room, brings it
// up to now, applies the request and saves it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/live_tickets.h"
#include "server/rate_limits.h"
#include "server/store.h"
#include "vandrel_version.h"

namespace vandrel {

struct ServiceConfig {
    std::string clientVersion = kGameVersion;  // offered in reply to HELLO
    // Several processes on one database take "now" from it, so that all agree on it; the
    // time given to handleRequest is then not used.
    bool clockFromDatabase = false;
};

struct Service {
    Store store;
    ServiceConfig config;
    int64_t lastSweepMs = 0;
    // Shared by the process's services; none: every POLL on PostgreSQL reads its room unlocked first.
    LiveTickets* liveTickets = nullptr;
};

// Room entries (QUICK, JOIN, CREATE) one address may make in a window.
inline constexpr int64_t kAttemptWindowMs = kRoomEntriesPerAddress.windowMs;
inline constexpr int64_t kMaxAttemptsPerWindow = kRoomEntriesPerAddress.most;

// nowMs: milliseconds of the wall clock since 1970 (the service clock of server/service_clock.h
// runs from it); address: the caller's IP address (the limits count an IPv6 address by its /64).
std::string handleRequest(Service& service, std::string_view body, std::string_view address, int64_t nowMs);

}  // namespace vandrel
