// The server's HTTP/1.1 front: a fixed set of network threads holds every connection (none has
// a thread of its own), reads each request within its limits and deadline and hands it to the
// handler; replies go back in the order the requests came on their connection.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/address_network.h"

namespace vandrel {

struct HttpLimits {
    size_t headerBytes = 8192;
    size_t headerCount = 64;
    size_t bodyBytes = 4096;
    // From a request's first byte to the end of its reply.
    std::chrono::milliseconds requestTimeout{10000};
    // How long a kept-alive connection may wait for its next request.
    std::chrono::milliseconds idleTimeout{60000};
};

struct FrontRequest {
    std::string method;
    std::string target;  // path and query
    std::string body;
    // The peer's address, or for a peer that is the trusted proxy the caller's as it forwarded it.
    std::string caller;
};

struct FrontReply {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    // What the log and the counters call the request and how it ended (never anything the
    // caller sent but a known word); empty: the HTTP status says it.
    std::string verb, outcome;
};

// One request answered, as the front saw it: told once its reply was written (or failed to).
struct FrontExchange {
    std::string method, path;  // the path without its query
    std::string caller;
    int status = 0;
    std::string verb, outcome;
    std::chrono::steady_clock::duration latency{};  // from the whole header to the written reply
    bool written = false;
};
using FrontObserver = std::function<void(const FrontExchange&)>;

// Called on a network thread, which it must not hold up: it hands the work on and calls the
// answer exactly once, from any thread.
using FrontAnswer = std::function<void(FrontReply)>;
using FrontHandler = std::function<void(FrontRequest, FrontAnswer)>;

struct HttpFrontSettings {
    std::string host;
    int port = 0;  // 0: any free port
    int threads = 1;
    std::vector<AddressNetwork> trustedProxies;
    HttpLimits limits;
    // The answer to a request whose body is over the limit (the connection then closes); a
    // declared length above largestAnsweredBody is refused as too large for HTTP itself.
    FrontReply bodyTooLarge;
    size_t largestAnsweredBody = 64 * 1024;
    // Called on a network thread for every reply, refusals included; it must not block.
    FrontObserver served;
};

class HttpFront {
public:
    HttpFront(HttpFrontSettings settings, FrontHandler handler);
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    // Binds and listens; the port it listens on, or -1 with the reason in error.
    int listen(std::string& error);
    // Starts the network threads; connections are accepted from here on.
    void run();
    // No new connections; requests still being read are dropped, replies still due are sent
    // for at most grace, then every connection closes and the threads end.
    void stop(std::chrono::milliseconds grace);

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace vandrel
