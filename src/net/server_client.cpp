/*
 * Chooses where requests go and turns each transport result into a reply body or a ServerError.
 * modeTarget picks the local workshop or the game server, the post overloads send there with or
 * without a caller's session, and replyOf maps failures to the fixed messages.
 */
#include "net/server_client.h"

#include <cstdlib>
#include <cstring>

namespace vandrel {

bool ServerClient::isLocalWorkshop() {
    const char* value = std::getenv("VANDREL_LOCAL_WORKSHOP");
    return value && std::strcmp(value, "1") == 0;
}

namespace {

// Tests run their own workshop servers on free ports; the game always uses the fixed one.
int localWorkshopPort() {
    if (const char* value = std::getenv("VANDREL_TEST_WORKSHOP_PORT")) {
        char* end = nullptr;
        const long port = std::strtol(value, &end, 10);
        // The whole value must be a number from 1 to 65535. Empty text, "80x" and "70000" all fall
        // through to the fixed port.
        if (end != value && *end == 0 && port > 0 && port < 65536) return int(port);
    }
    return 47832;
}

// Tests of the game behind a TLS terminator: the certificate authority to trust alone, or "".
std::string localWorkshopAuthority() {
    const char* value = std::getenv("VANDREL_TEST_WORKSHOP_CA");
    return value ? value : "";
}

}  // namespace

std::string ServerClient::gameServerHost() { return VANDREL_GAME_SERVER_HOST; }

ServerTarget ServerClient::modeTarget() {
    ServerTarget target;
    target.endpoint.path = "/vandrel/v1";
    if (isLocalWorkshop()) {
        // With an authority the name checked against the certificate is "localhost", which
        // the resolver keeps on loopback.
        target.endpoint.trustedCaFile = localWorkshopAuthority();
        // Naming an authority is what switches the workshop to TLS; host and port are then chosen
        // to match, so trustedCaFile has to be set first.
        target.endpoint.secure = !target.endpoint.trustedCaFile.empty();
        target.endpoint.host = target.endpoint.secure ? "localhost" : "127.0.0.1";
        target.endpoint.port = localWorkshopPort();
        // A loopback address means this machine, so a proxy from the environment must not be given
        // the request.
        target.endpoint.useProxy = false;
    } else {
        target.endpoint.host = VANDREL_GAME_SERVER_HOST;
        target.endpoint.port = 443;
        target.endpoint.secure = true;
        target.endpoint.useProxy = true;
    }
    return target;
}

std::string ServerClient::post(const std::string& request) { return post(request, modeTarget()); }

namespace {

// Takes the result by value so that the body can be moved out. Only HttpFailure::None returns; the
// other outcomes throw, which callers on a worker must catch.
std::string replyOf(HttpResult result) {
    switch (result.failure) {
        case HttpFailure::None: return std::move(result.body);
        case HttpFailure::Setup: throw ServerError("Network initialization failed");
        case HttpFailure::Address: throw ServerError("Connection failed");
        case HttpFailure::Exchange: throw ServerError("Match request failed");
        case HttpFailure::Status: throw ServerError("Server unavailable");
        // Leaves the switch for the throw below, which also ends the function for a value outside
        // the listed cases.
        case HttpFailure::Body: break;
    }
    throw ServerError("Invalid response");
}

constexpr const char* kUserAgent = "Vandrel/1";
constexpr const char* kContentType = "text/plain";

}  // namespace

std::string ServerClient::post(const std::string& request, const ServerTarget& target) {
    return replyOf(httpPost(target.endpoint, kUserAgent, kContentType, request, target.timeouts));
}

std::string ServerClient::post(const std::string& request, const ServerTarget& target, HttpSession& session) {
    return replyOf(session.post(target.endpoint, kUserAgent, kContentType, request, target.timeouts));
}

}  // namespace vandrel
