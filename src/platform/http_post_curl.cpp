/*
 * Sends a POST through a libcurl easy handle and sorts the outcome into an HttpFailure. perform
 * does the work for both httpPost, which uses a throwaway handle, and HttpSession, which keeps one
 * between requests. During the transfer, libcurl calls onHeader, onBody and onProgress, which
 * share a Transfer: they record the status, collect the body and abort on a wrong status, an
 * oversized body or silence. perform then reads those flags before the libcurl code, since an
 * abort also makes libcurl report an error.
 */
#include "platform/http_post.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <chrono>
#include <mutex>

namespace vandrel {
namespace {

int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// libcurl is initialised once per process, even with several threads calling. The result is
// remembered, so a failed initialisation is not tried again.
bool globalInit() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

// Lives on perform's stack for one request, and the callbacks reach it through their user pointer.
struct Transfer {
    CURL* curl = nullptr;
    size_t bodyLimit = kHttpBodyLimit;
    int64_t idleLimit = 0;
    int64_t lastActivity = 0;  // 0 until the connection is ready for sending
    curl_off_t lastUp = -1;
    curl_off_t lastDown = -1;
    int status = 0;            // of the latest header block
    bool headersDone = false;
    bool statusRefused = false;
    bool bodyRefused = false;
    bool idleTimedOut = false;
    std::string body;
};

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    t.lastActivity = nowMs();
    // One request can bring several header blocks, such as a proxy's CONNECT answer or an interim
    // 1xx before the real one. Each status line starts over, so the last block decides.
    if (line.rfind("HTTP/", 0) == 0) {
        t.headersDone = false;
        const size_t space = line.find(' ');
        t.status = 0;
        // Reads the digits after the first space: "HTTP/1.1 204 No Content" goes 2, 20, 204. A
        // line without a space leaves 0, and the bound of 1000 keeps a long run of digits from
        // overflowing.
        for (size_t i = space == std::string_view::npos ? line.size() : space + 1;
             i < line.size() && line[i] >= '0' && line[i] <= '9' && t.status < 1000; ++i)
            t.status = t.status * 10 + (line[i] - '0');
    } else if (line == "\r\n" || line == "\n") {
        t.headersDone = t.status >= 200;  // an interim 1xx block is followed by the real one
    }
    return size * count;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    t.lastActivity = nowMs();
    if (t.status != 200) {
        t.statusRefused = true;
        // Returning less than was offered makes libcurl abort the transfer; the flag tells perform
        // why.
        return 0;
    }
    // The limit itself is allowed: with a limit of 10 and 8 bytes held, 2 more fit, while a block
    // of 3 is refused whole.
    if (t.body.size() + n > t.bodyLimit) {
        t.bodyRefused = true;
        return 0;
    }
    t.body.append(data, n);
    return n;
}

// Fails the transfer once nothing has moved for the send/receive limit after the connection
// was made (libcurl's own low-speed limit only counts whole seconds).
int onProgress(void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) {
    auto& t = *static_cast<Transfer*>(user);
    const int64_t now = nowMs();
    // Until the connection is ready the idle clock does not run, leaving name resolution and
    // connecting to the connect timeout.
    if (t.lastActivity == 0) {
        // On a kept-alive connection the transfer may be ready at once (a pre-transfer time of 0).
        curl_off_t pretransfer = 0;
        const bool ready = curl_easy_getinfo(t.curl, CURLINFO_PRETRANSFER_TIME_T, &pretransfer) == CURLE_OK &&
                           (pretransfer > 0 || up > 0 || down > 0);
        if (!ready) return 0;
        t.lastActivity = now;
    }
    // The counters start at -1, so the first pass here always counts as movement.
    if (up != t.lastUp || down != t.lastDown) {
        t.lastUp = up;
        t.lastDown = down;
        t.lastActivity = now;
    }
    // With a limit of 5000, activity last seen at 12000 ends the transfer at the first call from
    // 17000 on; a nonzero return makes libcurl abort.
    if (now - t.lastActivity >= t.idleLimit) {
        t.idleTimedOut = true;
        return 1;
    }
    return 0;
}

// Frees the list on every way out of perform; libcurl uses the list without copying it, so it must
// last through the transfer.
struct Headers {
    curl_slist* list = nullptr;
    ~Headers() {
        if (list) curl_slist_free_all(list);
    }
};

// One request on the handle, set up afresh from its defaults; what connections it keeps is
// the handle's own.
HttpResult perform(CURL* curl, const HttpEndpoint& endpoint, std::string_view userAgent,
                   std::string_view contentType, std::string_view body, const HttpTimeouts& timeouts,
                   size_t bodyLimit) {
    HttpResult result;
    // Drops any body but keeps the status, so a caller can still see which code came with a
    // failure.
    auto fail = [&](HttpFailure failure) {
        result.failure = failure;
        result.body.clear();
        return result;
    };
    // Clears the previous request's options, including callback pointers to a Transfer that no
    // longer exists. Live connections survive a reset, which is what makes a session's reuse work.
    curl_easy_reset(curl);
    Transfer t;
    t.curl = curl;
    t.bodyLimit = bodyLimit;
    t.idleLimit = timeouts.sendReceive;
    const std::string agent(userAgent);
    const std::string type = "Content-Type: " + std::string(contentType);
    Headers h;
    h.list = curl_slist_append(h.list, type.c_str());
    // A header name with nothing after the colon removes that header; otherwise libcurl may send
    // Expect and pause for a 100 Continue before a larger body.
    if (h.list) h.list = curl_slist_append(h.list, "Expect:");
    if (!h.list) return fail(HttpFailure::Setup);
    // Rounded up to whole seconds, so 5001 ms gives 6 and a limit below a second does not become
    // 0, which would switch the check off.
    const long lowSpeedSeconds = long((timeouts.sendReceive + 999) / 1000);

    bool ok = true;
    // After the first option that fails, the rest are skipped and ok stays false. The body is not
    // copied by CURLOPT_POSTFIELDS, so the caller's bytes must stay valid until the transfer ends.
    auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(curl, option, value) == CURLE_OK; };
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_USERAGENT, agent.c_str());
    set(CURLOPT_HTTPHEADER, h.list);
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_CONNECTTIMEOUT_MS, long(timeouts.resolve + timeouts.connect));
    set(CURLOPT_TIMEOUT_MS, long(timeouts.overall()));
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, lowSpeedSeconds);
    set(CURLOPT_BUFFERSIZE, 4096L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!endpoint.trustedCaFile.empty()) {
        // these authorities alone: the built-in folder of the system's certificates goes too
        set(CURLOPT_CAINFO, endpoint.trustedCaFile.c_str());
        set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    // The pattern "*" matches every host, so a proxy named in the environment is ignored.
    if (!endpoint.useProxy) set(CURLOPT_NOPROXY, "*");
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDS, body.data());
    set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    set(CURLOPT_HEADERFUNCTION, onHeader);
    set(CURLOPT_HEADERDATA, &t);
    set(CURLOPT_WRITEFUNCTION, onBody);
    set(CURLOPT_WRITEDATA, &t);
    set(CURLOPT_XFERINFOFUNCTION, onProgress);
    set(CURLOPT_XFERINFODATA, &t);
    set(CURLOPT_NOPROGRESS, 0L);
    if (!ok) return fail(HttpFailure::Setup);

    const std::string url = std::string(endpoint.secure ? "https://" : "http://") + endpoint.host + ":" +
                            std::to_string(endpoint.port) + endpoint.path;
    // Set apart from the other options so that a refusal is reported as Address, not Setup.
    if (curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) != CURLE_OK) return fail(HttpFailure::Address);

    const CURLcode code = curl_easy_perform(curl);
    result.status = t.status;
    // The order matters. The two refusals come first because they also surface as libcurl errors;
    // next, unfinished headers mean Exchange. A bodiless 204 never reaches onBody and is caught by
    // the status test, and an error left after a complete 200 can only concern the body.
    if (t.statusRefused) return fail(HttpFailure::Status);
    if (t.bodyRefused) return fail(HttpFailure::Body);
    if (code == CURLE_URL_MALFORMAT) return fail(HttpFailure::Address);
    if (!t.headersDone) return fail(HttpFailure::Exchange);
    if (t.status != 200) return fail(HttpFailure::Status);
    if (code != CURLE_OK) return fail(HttpFailure::Body);
    result.body = std::move(t.body);
    return result;
}

HttpResult setupFailure() {
    HttpResult result;
    result.failure = HttpFailure::Setup;
    return result;
}

}  // namespace

HttpResult httpPost(const HttpEndpoint& endpoint, std::string_view userAgent, std::string_view contentType,
                    std::string_view body, const HttpTimeouts& timeouts, size_t bodyLimit) {
    if (!globalInit()) return setupFailure();
    CURL* curl = curl_easy_init();
    if (!curl) return setupFailure();
    HttpResult result = perform(curl, endpoint, userAgent, contentType, body, timeouts, bodyLimit);
    curl_easy_cleanup(curl);
    return result;
}

struct HttpSession::State {
    std::mutex lock;
    CURL* curl = nullptr;  // its connection cache holds the kept-alive connection
};

HttpSession::HttpSession() : state_(std::make_unique<State>()) {}

HttpSession::~HttpSession() {
    // The handle is null if no request was made or the last one failed.
    if (state_->curl) curl_easy_cleanup(state_->curl);
}

HttpResult HttpSession::post(const HttpEndpoint& endpoint, std::string_view userAgent, std::string_view contentType,
                             std::string_view body, const HttpTimeouts& timeouts, size_t bodyLimit) {
    // Never waits: if another thread holds the session, this request goes through httpPost on its
    // own handle. The lock is otherwise held for the whole transfer, as an easy handle must not be
    // used by two threads at once.
    std::unique_lock<std::mutex> hold(state_->lock, std::try_to_lock);
    if (!hold.owns_lock()) return httpPost(endpoint, userAgent, contentType, body, timeouts, bodyLimit);
    if (!globalInit()) return setupFailure();
    if (!state_->curl) state_->curl = curl_easy_init();
    if (!state_->curl) return setupFailure();
    HttpResult result = perform(state_->curl, endpoint, userAgent, contentType, body, timeouts, bodyLimit);
    // After any failure the connection, and whatever the handle learnt, go: the next request
    // starts as a first one would.
    if (result.failure != HttpFailure::None) {
        curl_easy_cleanup(state_->curl);
        state_->curl = nullptr;
    }
    return result;
}

// Looks at interface flags only and sends nothing. One non-loopback interface marked up is enough
// to answer false, whether or not it reaches anything, and a failed query also answers false.
bool isNetworkOffline() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool anyUp = false;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next)
        if ((entry->ifa_flags & IFF_UP) && !(entry->ifa_flags & IFF_LOOPBACK)) anyUp = true;
    ::freeifaddrs(list);
    return !anyUp;
}

}  // namespace vandrel
