// The one blocking operation that talks to the game server: POST a request line, get the reply
// text back, or a ServerError with one of five fixed messages. Never called on the UI thread.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/http_post.h"

namespace vandrel {

// "Network initialization failed", "Connection failed", "Match request failed",
// "Server unavailable" or "Invalid response".
class ServerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a request goes and how long each step may take.
struct ServerTarget {
    HttpEndpoint endpoint;
    HttpTimeouts timeouts;
};

class ServerClient {
public:
    // VANDREL_LOCAL_WORKSHOP is exactly "1"; read again on every call.
    static bool isLocalWorkshop();
    // The game server over HTTPS on 443 with the proxy environment, or in local workshop mode
    // plain HTTP to 127.0.0.1:47832 (or the port of VANDREL_TEST_WORKSHOP_PORT,
    // for tests) without a proxy; path "/vandrel/v1", the real time-outs. With
    // VANDREL_TEST_WORKSHOP_CA=FILE as well, the local workshop is HTTPS to "localhost" on that
    // port, its certificate checked against the authorities of FILE alone (tests behind a TLS
    // terminator).
    static ServerTarget modeTarget();
    // The game server's host name (a build setting).
    static std::string gameServerHost();
    // Sends the request as is to the target of the current mode.
    static std::string post(const std::string& request);
    static std::string post(const std::string& request, const ServerTarget& target);
    // The same on the session's kept-alive connection.
    static std::string post(const std::string& request, const ServerTarget& target, HttpSession& session);
};

}  // namespace vandrel
