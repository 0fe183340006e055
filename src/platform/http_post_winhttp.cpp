#include "platform/http_post.h"

#include <windows.h>
#include <winhttp.h>
#include <netlistmgr.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/wide_text.h"

namespace vandrel {
namespace {

// Closes the handle when it goes out of scope; declared outermost first, so the request is
// closed before its connection and the connection before the session, on every path.
struct Handle {
    HINTERNET handle = nullptr;
    explicit Handle(HINTERNET h) : handle(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (handle) WinHttpCloseHandle(handle);
    }
    explicit operator bool() const { return handle != nullptr; }
};

// A host name or address literal WinHTTP can connect to. WinHttpConnect itself takes any
// text and only the send would find out, which would report a host that can never be
// addressed as a failed exchange.
bool addressableHost(std::string_view host) {
    if (host.empty()) return false;
    for (char c : host) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter && c != '.' && c != '-' && c != '_' && c != ':' && c != '[' && c != ']') return false;
    }
    return true;
}

int clampedMs(int64_t ms) { return ms < 0 ? 0 : ms > 0x7fffffff ? 0x7fffffff : int(ms); }

using Clock = std::chrono::steady_clock;

// What the calling thread and the thread doing the exchange share. WinHTTP's own time-outs are
// each for one phase, and a reply that trickles in never trips them, so the whole request has
// a deadline of its own: the caller waits for the exchange until then and, when it is not
// done, closes the request's handle (which is how WinHTTP ends a synchronous call in progress
// on it) and reports the step the exchange was at. The exchange then finishes on its own and
// its result is dropped. The short calls between the waiting ones run under the lock, so none
// of them ever meets a closed handle, and each phase's own time-out is cut to what is left.
struct Exchange {
    Clock::time_point deadline;
    std::mutex mutex;
    std::condition_variable finished;
    HINTERNET request = nullptr;  // owned here; closed by whichever side is last to need it
    bool expired = false;
    bool done = false;
    bool readingBody = false;
    HttpResult result;

    // Runs a short call on the request; false, without running it, once the deadline has passed.
    template <class Call>
    bool briefly(Call call) {
        std::lock_guard lock(mutex);
        return !expired && request != nullptr && call(request);
    }
    // What is left of the deadline, at most `phaseMs`, for a phase's own time-out.
    DWORD remainingMs(int64_t phaseMs) const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return DWORD(clampedMs(std::min<int64_t>(phaseMs, std::max<int64_t>(left, 1))));
    }
    void closeRequest() {
        std::lock_guard lock(mutex);
        if (request != nullptr) WinHttpCloseHandle(request);
        request = nullptr;
    }
};

// Closes the exchange's request before the connection and session handles declared ahead of it.
struct RequestCloser {
    Exchange& exchange;
    ~RequestCloser() { exchange.closeRequest(); }
};

}  // namespace

namespace {

HttpResult exchangeNow(const HttpEndpoint& endpoint, std::string_view userAgent, std::string_view contentType,
                       std::string_view body, const HttpTimeouts& timeouts, size_t bodyLimit, Exchange& exchange) {
    HttpResult result;
    auto fail = [&](HttpFailure failure) {
        result.failure = failure;
        result.body.clear();
        return result;
    };
    const DWORD access = endpoint.useProxy ? WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY : WINHTTP_ACCESS_TYPE_NO_PROXY;
    Handle session(WinHttpOpen(wideText(userAgent).c_str(), access, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) return fail(HttpFailure::Setup);
    if (!WinHttpSetTimeouts(session.handle, clampedMs(timeouts.resolve), clampedMs(timeouts.connect),
                            clampedMs(timeouts.sendReceive), clampedMs(timeouts.sendReceive)))
        return fail(HttpFailure::Setup);
    // The wait for the answer's headers has a time-out of its own (90 s unless set), which
    // would let a server that accepts and never answers hold a request far past the receive
    // time-out.
    DWORD responseWait = DWORD(clampedMs(timeouts.sendReceive));
    if (!WinHttpSetOption(session.handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseWait, sizeof responseWait))
        return fail(HttpFailure::Setup);

    Handle connection(WinHttpConnect(session.handle, wideText(endpoint.host).c_str(), INTERNET_PORT(endpoint.port), 0));
    if (!connection) return fail(HttpFailure::Address);

    HINTERNET opened = WinHttpOpenRequest(connection.handle, L"POST", wideText(endpoint.path).c_str(), nullptr,
                                          WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                          endpoint.secure ? WINHTTP_FLAG_SECURE : 0);
    if (!opened) return fail(HttpFailure::Exchange);
    {
        std::lock_guard lock(exchange.mutex);
        exchange.request = opened;
    }
    RequestCloser closer{exchange};
    const bool prepared = exchange.briefly([&](HINTERNET handle) {
        DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
        // Nothing survives the request: without this the connection would wait in WinHTTP's
        // pool after every handle is closed, holding a socket of the server.
        DWORD noKeepAlive = WINHTTP_DISABLE_KEEP_ALIVE;
        return WinHttpSetOption(handle, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy) &&
               WinHttpSetOption(handle, WINHTTP_OPTION_DISABLE_FEATURE, &noKeepAlive, sizeof noKeepAlive);
    });
    if (!prepared) return fail(HttpFailure::Exchange);

    const std::wstring header = wideText("Content-Type: " + std::string(contentType) + "\r\n");
    const DWORD length = DWORD(body.size());
    if (!WinHttpSendRequest(opened, header.c_str(), DWORD(-1), const_cast<char*>(body.data()), length, length, 0))
        return fail(HttpFailure::Exchange);
    const bool waitCut = exchange.briefly([&](HINTERNET handle) {
        DWORD wait = exchange.remainingMs(timeouts.sendReceive);
        return WinHttpSetOption(handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &wait, sizeof wait) &&
               WinHttpSetOption(handle, WINHTTP_OPTION_RECEIVE_TIMEOUT, &wait, sizeof wait);
    });
    if (!waitCut || !WinHttpReceiveResponse(opened, nullptr)) return fail(HttpFailure::Exchange);

    DWORD status = 0;
    const bool statusRead = exchange.briefly([&](HINTERNET handle) {
        DWORD statusSize = sizeof status;
        return WinHttpQueryHeaders(handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                   WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusSize, WINHTTP_NO_HEADER_INDEX);
    });
    if (!statusRead) return fail(HttpFailure::Status);
    result.status = int(status);
    if (status != 200) return fail(HttpFailure::Status);

    {
        std::lock_guard lock(exchange.mutex);
        exchange.readingBody = true;
    }
    std::string received;
    char chunk[4096];
    while (true) {
        DWORD got = 0;
        const bool waitSet = exchange.briefly([&](HINTERNET handle) {
            DWORD wait = exchange.remainingMs(timeouts.sendReceive);
            return WinHttpSetOption(handle, WINHTTP_OPTION_RECEIVE_TIMEOUT, &wait, sizeof wait) != 0;
        });
        if (!waitSet || !WinHttpReadData(opened, chunk, sizeof chunk, &got)) return fail(HttpFailure::Body);
        if (got == 0) break;
        if (received.size() + got > bodyLimit) return fail(HttpFailure::Body);
        received.append(chunk, got);
    }
    result.body = std::move(received);
    return result;
}

}  // namespace

HttpResult httpPost(const HttpEndpoint& endpoint, std::string_view userAgent, std::string_view contentType,
                    std::string_view body, const HttpTimeouts& timeouts, size_t bodyLimit) {
    HttpResult result;
    if (body.size() > 0x7fffffffu || endpoint.port <= 0 || endpoint.port > 65535 || !addressableHost(endpoint.host)) {
        result.failure = HttpFailure::Address;
        return result;
    }
    if (!endpoint.trustedCaFile.empty()) {
        result.failure = HttpFailure::Setup;  // no trust but the Windows store's
        return result;
    }
    auto exchange = std::make_shared<Exchange>();
    exchange->deadline = Clock::now() + std::chrono::milliseconds(timeouts.overall());
    // The exchange owns copies of everything it reads, so it may outlive this call.
    std::thread worker;
    try {
        worker = std::thread([exchange, endpoint, userAgent = std::string(userAgent),
                              contentType = std::string(contentType), body = std::string(body), timeouts, bodyLimit] {
            HttpResult outcome = exchangeNow(endpoint, userAgent, contentType, body, timeouts, bodyLimit, *exchange);
            std::lock_guard lock(exchange->mutex);
            exchange->result = std::move(outcome);
            exchange->done = true;
            exchange->finished.notify_all();
        });
    } catch (const std::system_error&) {
        result.failure = HttpFailure::Setup;
        return result;
    }
    worker.detach();

    std::unique_lock lock(exchange->mutex);
    if (exchange->finished.wait_until(lock, exchange->deadline, [&] { return exchange->done; }))
        return std::move(exchange->result);
    exchange->expired = true;
    if (exchange->request != nullptr) WinHttpCloseHandle(exchange->request);
    exchange->request = nullptr;
    // A transfer that did not finish, as the step it was at.
    result.failure = exchange->readingBody ? HttpFailure::Body : HttpFailure::Exchange;
    return result;
}

struct HttpSession::State {};

HttpSession::HttpSession() : state_(std::make_unique<State>()) {}

HttpSession::~HttpSession() = default;

HttpResult HttpSession::post(const HttpEndpoint& endpoint, std::string_view userAgent, std::string_view contentType,
                             std::string_view body, const HttpTimeouts& timeouts, size_t bodyLimit) {
    return httpPost(endpoint, userAgent, contentType, body, timeouts, bodyLimit);
}

bool isNetworkOffline() {
    const HRESULT init = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(init) && init != RPC_E_CHANGED_MODE) return false;
    bool offline = false;
    INetworkListManager* manager = nullptr;
    if (SUCCEEDED(CoCreateInstance(__uuidof(NetworkListManager), nullptr, CLSCTX_ALL, __uuidof(INetworkListManager),
                                   reinterpret_cast<void**>(&manager))) &&
        manager) {
        VARIANT_BOOL connected = VARIANT_TRUE;
        offline = SUCCEEDED(manager->IsConnected(&connected)) && connected == VARIANT_FALSE;
        manager->Release();
    }
    if (SUCCEEDED(init)) CoUninitialize();
    return offline;
}

}  // namespace vandrel
