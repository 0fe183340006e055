// What a request did: its reply, and whether its changes are kept.
#pragma once

#include <string>
#include <string_view>

#include "protocol/reply_writer.h"

namespace vandrel {

struct Outcome {
    std::string reply;
    bool keep = true;
};

inline const std::string kBadRequest = "bad_request";

// A refusal keeps what the request recorded (its rate-limit attempt), except for a malformed one.
inline Outcome refuse(std::string_view code) { return {writeErrorReply(code), code != kBadRequest}; }
inline Outcome unavailable() { return {writeErrorReply("unavailable"), false}; }

}  // namespace vandrel
