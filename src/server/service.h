// One request in, one reply out: each request is one transaction that loads the room, brings it
// up to now, applies the request and saves it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/store.h"

namespace vandrel {

struct ServiceConfig {
    std::string clientVersion = "0.30.0";  // offered in reply to HELLO
};

struct Service {
    Store store;
    ServiceConfig config;
    int64_t lastSweepMs = 0;
};

inline constexpr int64_t kAttemptWindowMs = 60000;
inline constexpr int64_t kMaxAttemptsPerWindow = 20;

// nowMs: milliseconds of the wall clock since 1970; address: the caller's IP address.
std::string handleRequest(Service& service, std::string_view body, std::string_view address, int64_t nowMs);

}  // namespace vandrel
