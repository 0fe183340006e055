// One HTTP(S) POST on libcurl (WinHTTP on Windows): redirects never followed, the response body
// capped, and every failure reported as the step where it happened. A session keeps its
// connection alive from one request to the next; the free function uses a fresh one each time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vandrel {

struct HttpEndpoint {
    std::string host;
    int port = 443;
    bool secure = true;     // HTTPS, certificates verified against the system store
    bool useProxy = true;   // the usual proxy environment (https_proxy, no_proxy); false: none
    std::string path = "/";
    // Tests only: a PEM file of the certificate authorities to trust instead of the system store
    // (still verified, host name included). The game leaves it empty. WinHTTP knows only the
    // Windows store and refuses a request that names one.
    std::string trustedCaFile = "";
};

// Milliseconds. libcurl's connect phase covers name resolution and connecting, so it gets the
// sum of both; a transfer with no bytes moving for sendReceive fails.
struct HttpTimeouts {
    int64_t resolve = 4000;
    int64_t connect = 4000;
    int64_t sendReceive = 5000;
    // The whole request may take at most the sum of its phases' limits (resolve, connect,
    // send and receive): a server trickling bytes never trips the idle limit.
    int64_t overall() const { return resolve + connect + 2 * sendReceive; }
};

enum class HttpFailure {
    None,
    Setup,       // the library or a handle could not be set up
    Address,     // the endpoint cannot be addressed
    Exchange,    // resolving, connecting, TLS, sending or waiting for the answer failed
    Status,      // the answer's status was not exactly 200
    Body,        // reading the body failed, or it grew past the limit
};

struct HttpResult {
    HttpFailure failure = HttpFailure::None;
    int status = 0;     // the final status line's code, 0 when none was read
    std::string body;   // only when failure is None
};

inline constexpr size_t kHttpBodyLimit = 1048576;

HttpResult httpPost(const HttpEndpoint& endpoint, std::string_view userAgent, std::string_view contentType,
                    std::string_view body, const HttpTimeouts& timeouts, size_t bodyLimit = kHttpBodyLimit);

// Requests that share a kept-alive connection (and TLS session), each with every limit and check
// of httpPost. A failed request leaves nothing behind: the next one starts afresh. One request
// at a time: one made while another is under way (on any thread) gets a connection of its own.
// (On Windows each request has its own connection.)
class HttpSession {
public:
    HttpSession();
    ~HttpSession();
    HttpSession(const HttpSession&) = delete;
    HttpSession& operator=(const HttpSession&) = delete;

    HttpResult post(const HttpEndpoint& endpoint, std::string_view userAgent, std::string_view contentType,
                    std::string_view body, const HttpTimeouts& timeouts, size_t bodyLimit = kHttpBodyLimit);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// True only when the machine has no network interface up other than loopback (on Windows: when
// the network list manager answers that the machine is not connected); false whenever that
// cannot be asked.
bool isNetworkOffline();

}  // namespace vandrel
