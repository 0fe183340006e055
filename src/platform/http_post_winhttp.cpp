#include "platform/http_post.h"

#include <windows.h>
#include <winhttp.h>
#include <netlistmgr.h>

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

}  // namespace

HttpResult httpPost(const HttpEndpoint& endpoint, std::string_view userAgent, std::string_view contentType,
                    std::string_view body, const HttpTimeouts& timeouts, size_t bodyLimit) {
    HttpResult result;
    auto fail = [&](HttpFailure failure) {
        result.failure = failure;
        result.body.clear();
        return result;
    };
    if (body.size() > 0x7fffffffu || endpoint.port <= 0 || endpoint.port > 65535 || !addressableHost(endpoint.host))
        return fail(HttpFailure::Address);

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

    Handle request(WinHttpOpenRequest(connection.handle, L"POST", wideText(endpoint.path).c_str(), nullptr,
                                      WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                      endpoint.secure ? WINHTTP_FLAG_SECURE : 0));
    if (!request) return fail(HttpFailure::Exchange);
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    if (!WinHttpSetOption(request.handle, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy))
        return fail(HttpFailure::Exchange);
    // Nothing survives the request: without this the connection would wait in WinHTTP's pool
    // after every handle is closed, holding a socket of the server.
    DWORD noKeepAlive = WINHTTP_DISABLE_KEEP_ALIVE;
    if (!WinHttpSetOption(request.handle, WINHTTP_OPTION_DISABLE_FEATURE, &noKeepAlive, sizeof noKeepAlive))
        return fail(HttpFailure::Exchange);

    const std::wstring header = wideText("Content-Type: " + std::string(contentType) + "\r\n");
    const DWORD length = DWORD(body.size());
    if (!WinHttpSendRequest(request.handle, header.c_str(), DWORD(-1), const_cast<char*>(body.data()), length, length, 0))
        return fail(HttpFailure::Exchange);
    if (!WinHttpReceiveResponse(request.handle, nullptr)) return fail(HttpFailure::Exchange);

    DWORD status = 0;
    DWORD statusSize = sizeof status;
    if (!WinHttpQueryHeaders(request.handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusSize, WINHTTP_NO_HEADER_INDEX))
        return fail(HttpFailure::Status);
    result.status = int(status);
    if (status != 200) return fail(HttpFailure::Status);

    std::string received;
    char chunk[4096];
    while (true) {
        DWORD got = 0;
        if (!WinHttpReadData(request.handle, chunk, sizeof chunk, &got)) return fail(HttpFailure::Body);
        if (got == 0) break;
        if (received.size() + got > bodyLimit) return fail(HttpFailure::Body);
        received.append(chunk, got);
    }
    result.body = std::move(received);
    return result;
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
