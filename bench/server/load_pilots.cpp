/*
 * Drives many simulated players against a server on this machine and measures how it answers.
 * runLoad deals the pilots out to threads, each with its own event loop that first connects its
 * pilots, then fires timers that queue requests, and turns the replies into further requests as a
 * player's client would. A connection carries one request at a time. Requests due inside a shared
 * measuring window are counted, and a loop goes on after the window until the counted ones have
 * ended. The loops share no figures while they run; these are merged once the threads have joined.
 */
#include "load_pilots.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <deque>
#include <future>
#include <optional>
#include <queue>
#include <random>
#include <string_view>
#include <thread>

#include "protocol/online_messages.h"
#include "protocol/presence_messages.h"
#include "vandrel_version.h"

namespace vandrel::bench {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The game's own pace (online_client.cpp, presence_client.cpp).
constexpr auto kLivePoll = 250ms;
constexpr auto kOtherPoll = 1000ms;
constexpr auto kHelloEvery = 20000ms;
// A pilot in a live match launches after about one poll in this many (one launch every 3 s),
// and a turn-based pilot commits its orders this long after it saw the turn open.
constexpr int kLaunchOneIn = 12;
constexpr auto kTurnThought = 3000ms;
// Connections opened at once while the run sets up (within the servers' listen backlog).
constexpr int kConnectingAtOnce = 512;
constexpr auto kConnectTime = 30s;
constexpr size_t kLargestResponse = 1 << 20;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// One call to the server. Its due time is the moment it should have gone out; latency, time-out
// and membership in the measuring window all go by that, so waiting behind a slow reply is part of
// the measured delay. The verb is a string literal and becomes the key of the figures.
struct Request {
    Clock::time_point due;
    const char* verb = "";
    std::string body;
    bool counted = false;
};

enum class Link { Closed, Connecting, Open };

// One simulated player with its single connection. While busy is set, current is the request on
// the wire and the others wait in the queue. The epoll entries hold this object's address, so a
// pilot must not move once its connection has been opened.
struct Pilot {
    const LoadPilot* plan = nullptr;
    int fd = -1;
    Link link = Link::Closed;
    bool watchingWrites = false;
    std::string out;  // the request being written, from outAt
    size_t outAt = 0;
    std::string in;   // what came back so far
    bool busy = false;
    Request current;
    std::deque<Request> queue;
    // what the replies said, as the game keeps it
    bool livePlaying = false;
    int32_t launchSeq = 0;
    int32_t votedMatch = -1;
    // Match and turn in one number, set when a turn's orders are prepared, so that later polls
    // showing the same turn do not prepare them again.
    int64_t plannedTurn = -1;
    std::string turnBody;  // the turn it will commit when its thought is over
};

enum class TimerKind : uint8_t { Poll, Hello, Turn };
struct Timer {
    Clock::time_point at;
    uint32_t pilot = 0;
    TimerKind kind = TimerKind::Poll;
    bool operator>(const Timer& other) const { return at > other.at; }
};

// The words of a room reply's first line: OK code seat match turn status own others mode [ack ok].
struct FirstLine {
    int32_t match = 0, turn = 0, ack = 0;
    bool own = false, live = false;
    std::string_view status;
};

// Splits the first line at single spaces; fewer than nine words, or a first word other than OK,
// gives nothing. From "OK ABCD 1 12 3 playing 0 1 live 4" it takes match 12, turn 3, own false,
// live true and ack 4; without a tenth word ack is 0. The status is a view into the body, so the
// body must outlive the result.
std::optional<FirstLine> readFirstLine(std::string_view body) {
    const std::string_view line = body.substr(0, body.find('\n'));
    std::vector<std::string_view> words;
    for (size_t at = 0; at <= line.size();) {
        const size_t end = std::min(line.find(' ', at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    if (words.size() < 9 || words[0] != "OK") return std::nullopt;
    const auto number = [&](size_t i) { return i < words.size() ? std::atoi(std::string(words[i]).c_str()) : 0; };
    FirstLine f;
    f.match = number(3);
    f.turn = number(4);
    f.status = words[5];
    f.own = words[6] == "1";
    f.live = words[8] == "live";
    f.ack = number(9);
    return f;
}

// The orders of a simple player: half the ships of each own planet with a few, to the next planet.
std::vector<TurnOrder> simpleOrders(const GameState& board, size_t most) {
    std::vector<TurnOrder> orders;
    // The next planet wraps around, so on 8 planets number 7 sends to 0; a planet with 5 ships
    // sends 2. The limit is checked before each planet, so a limit of 0 yields no orders.
    for (size_t i = 0; i < board.planets.size() && orders.size() < most; ++i)
        if (board.planets[i].owner == 1 && board.planets[i].ships >= 4)
            orders.push_back({int32_t(i), int32_t((i + 1) % board.planets.size()), board.planets[i].ships / 2});
    return orders;
}

// Finds a header by name without regard to case. The search starts at the first line break, which
// skips the status line, and a colon must follow the name directly, so a longer header with the
// same beginning does not match. The result points into the head it was given.
std::optional<std::string_view> headerValue(std::string_view head, std::string_view name) {
    for (size_t at = head.find("\r\n"); at != std::string_view::npos && at < head.size();) {
        const size_t start = at + 2;
        const size_t end = std::min(head.find("\r\n", start), head.size());
        const std::string_view line = head.substr(start, end - start);
        if (line.size() > name.size() && line[name.size()] == ':' &&
            std::equal(name.begin(), name.end(), line.begin(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
            std::string_view value = line.substr(name.size() + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            return value;
        }
        at = end;
    }
    return std::nullopt;
}

struct Window {
    Clock::time_point start, opens, closes;
    bool counts(Clock::time_point due) const { return due >= opens && due < closes; }
};

// One thread's pilots, connections and figures.
class Loop {
public:
    // Keeps a reference to the settings and pointers into their pilot list, so both must outlive
    // the loop.
    Loop(const LoadSettings& settings, std::vector<const LoadPilot*> pilots, uint32_t seed)
        : settings_(settings), random_(seed) {
        // The pilots are all created here, before the first connection, because growing the vector
        // later would leave epoll with stale addresses.
        for (const LoadPilot* plan : pilots) pilots_.emplace_back().plan = plan;
        epoll_ = epoll_create1(EPOLL_CLOEXEC);
        address_.sin_family = AF_INET;
        address_.sin_port = htons(uint16_t(settings.port));
        address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        head_ = "POST /vandrel/v1 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(settings.port) +
                "\r\nAccept: */*\r\nContent-Type: text/plain\r\nContent-Length: ";
    }
    ~Loop() {
        for (Pilot& p : pilots_)
            if (p.fd >= 0) close(p.fd);
        close(epoll_);
    }

    // Opens every pilot's connection before the run (a few hundred at a time).
    void connectAll() {
        const auto deadline = Clock::now() + kConnectTime;
        size_t next = 0;
        int connecting = 0;
        while ((next < pilots_.size() || connecting > 0) && Clock::now() < deadline) {
            while (connecting < kConnectingAtOnce && next < pilots_.size()) {
                if (open(pilots_[next++]))
                    ++connecting;
                else
                    ++figures_.connectFailures;
            }
            epoll_event events[256];
            const int n = epoll_wait(epoll_, events, 256, 100);
            for (int i = 0; i < n; ++i) {
                Pilot& p = *static_cast<Pilot*>(events[i].data.ptr);
                if (p.link != Link::Connecting) continue;
                --connecting;
                if (!finishConnect(p)) ++figures_.connectFailures;
            }
        }
        // Time ran out for these. They start the run closed, and their first request tries to
        // connect again.
        for (Pilot& p : pilots_)
            if (p.link == Link::Connecting) {
                drop(p);
                ++figures_.connectFailures;
            }
    }

    // The event loop of one thread. Each turn fires the timers that are due, gives up stuck
    // requests every 50 ms, then sleeps in epoll until the next timer or sweep and serves what
    // arrived. It ends once the window has closed and no counted request is open, which the
    // time-outs bring about even when the server stays silent.
    void run(const Window& window) {
        window_ = window;
        for (uint32_t i = 0; i < pilots_.size(); ++i) {
            const auto pace = pilots_[i].plan->role == PilotRole::LiveMatch ? kLivePoll : kOtherPoll;
            pilots_[i].livePlaying = pilots_[i].plan->role == PilotRole::LiveMatch;
            // A random first moment within one interval spreads the pilots out, so that they do
            // not poll in step; milliseconds times a million gives nanoseconds.
            timers_.push({window.start + Clock::duration(random_() % uint64_t(pace.count() * 1000000)), i,
                          TimerKind::Poll});
            timers_.push({window.start + Clock::duration(random_() % uint64_t(kHelloEvery.count() * 1000000)), i,
                          TimerKind::Hello});
        }
        auto nextSweep = Clock::now();
        bool opened = false;
        double cpuAtOpen = 0;
        for (;;) {
            Clock::time_point now = Clock::now();
            if (!opened && now >= window.opens) {
                opened = true;
                cpuAtOpen = threadCpuSeconds();
            }
            if (now >= window.closes) {
                // Taken once, at the first turn after the close. The negative start value marks it
                // as not yet taken, so the work of waiting for late replies stays out.
                if (cpuSeconds_ < 0) cpuSeconds_ = threadCpuSeconds() - cpuAtOpen;
                if (pendingCounted_ == 0) break;
            }
            while (!timers_.empty() && timers_.top().at <= now) {
                const Timer timer = timers_.top();
                timers_.pop();
                // How late the loop itself got to a timer. A large figure means the load generator
                // fell behind, and the latencies, counted from the due time, include that.
                if (window.counts(timer.at)) lagMs_.push_back(float(milliseconds(now - timer.at)));
                fire(timer, now);
            }
            if (now >= nextSweep) {
                sweep(now);
                nextSweep = now + 50ms;
            }
            const auto until = std::min(nextSweep, timers_.empty() ? nextSweep : timers_.top().at);
            const auto wait = std::max(Clock::duration::zero(), until - Clock::now());
            // Splits nanoseconds into seconds and a rest for epoll_pwait2; a time-out in whole
            // milliseconds would be too coarse to meet the timers closely.
            timespec timeout{time_t(wait.count() / 1000000000), long(wait.count() % 1000000000)};
            epoll_event events[256];
            const int n = epoll_pwait2(epoll_, events, 256, &timeout, nullptr);
            now = Clock::now();
            for (int i = 0; i < n; ++i) serve(*static_cast<Pilot*>(events[i].data.ptr), events[i].events, now);
        }
    }

    LoadFigures& figures() { return figures_; }
    std::map<std::string, std::vector<float>>& latencies() { return latencyMs_; }
    std::vector<float>& lags() { return lagMs_; }
    double cpuSeconds() const { return std::max(0.0, cpuSeconds_); }

private:
    // A non-blocking connection on its way; false when it failed at once.
    bool open(Pilot& p) {
        p.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (p.fd < 0) return false;
        const int one = 1;
        setsockopt(p.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (connect(p.fd, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) != 0 && errno != EINPROGRESS) {
            close(p.fd);
            p.fd = -1;
            return false;
        }
        p.link = Link::Connecting;
        p.watchingWrites = true;
        epoll_event e{EPOLLIN | EPOLLOUT, {.ptr = &p}};
        epoll_ctl(epoll_, EPOLL_CTL_ADD, p.fd, &e);
        return true;
    }

    // Epoll reports a failed connect as well as a successful one, so SO_ERROR tells which it was.
    // Write watching is then switched off, since an idle connection would otherwise be reported as
    // ready at every wait.
    bool finishConnect(Pilot& p) {
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
            drop(p);
            return false;
        }
        p.link = Link::Open;
        watchWrites(p, false);
        return true;
    }

    void watchWrites(Pilot& p, bool on) {
        if (p.watchingWrites == on) return;
        p.watchingWrites = on;
        epoll_event e{EPOLLIN | (on ? EPOLLOUT : 0u), {.ptr = &p}};
        epoll_ctl(epoll_, EPOLL_CTL_MOD, p.fd, &e);
    }

    void drop(Pilot& p) {
        if (p.fd >= 0) close(p.fd);
        p.fd = -1;
        p.link = Link::Closed;
        p.watchingWrites = false;
        p.in.clear();
        p.out.clear();
        p.outAt = 0;
    }

    void fire(const Timer& timer, Clock::time_point now) {
        Pilot& p = pilots_[timer.pilot];
        // After the close the uncounted requests go on for as long as counted ones are open, so
        // the last measured replies still come from a server under load.
        const bool going = timer.at < window_.closes || pendingCounted_ > 0;
        switch (timer.kind) {
        case TimerKind::Poll:
            enqueue(p, {timer.at, "POLL", pollRequest(p.plan->ticket)}, now);
            // The next poll follows from the planned time, not from now, so a late loop catches up
            // rather than lowering the rate.
            if (going) timers_.push({timer.at + (p.livePlaying ? kLivePoll : kOtherPoll), timer.pilot, TimerKind::Poll});
            break;
        case TimerKind::Hello:
            enqueue(p, {timer.at, "HELLO", helloRequest(p.plan->runId, kGameVersion, "")}, now);
            if (going) timers_.push({timer.at + kHelloEvery, timer.pilot, TimerKind::Hello});
            break;
        case TimerKind::Turn:
            // Empty when an earlier timer has already sent it, which happens when a newer turn
            // replaced the text before that timer fired.
            if (!p.turnBody.empty()) enqueue(p, {timer.at, "TURN", std::move(p.turnBody)}, now);
            p.turnBody.clear();
            break;
        }
    }

    // A counted request raises pendingCounted_ here and must pass through finish exactly once,
    // which lowers it; a missed call would keep run from ending, a doubled one could end it early.
    void enqueue(Pilot& p, Request request, Clock::time_point now) {
        request.counted = window_.counts(request.due);
        if (request.counted) {
            ++figures_.offered;
            ++pendingCounted_;
        }
        p.queue.push_back(std::move(request));
        if (!p.busy) sendNext(p, now);
    }

    // failure: empty when the request succeeded.
    void finish(const Request& request, std::string_view failure, Clock::time_point now, bool answered) {
        if (!request.counted) return;
        --pendingCounted_;
        // Refusals and HTTP errors give a latency too, since a reply did come; a lost or timed-out
        // request gives none.
        if (answered) latencyMs_[request.verb].push_back(float(milliseconds(now - request.due)));
        if (!failure.empty()) {
            ++figures_.failed;
            ++figures_.failures[std::string(request.verb) + " " + std::string(failure)];
        } else {
            ++figures_.succeeded;
        }
    }

    // The next queued request goes out on the pilot's connection (connected first when needed);
    // one already older than the time-out fails unsent.
    void sendNext(Pilot& p, Clock::time_point now) {
        while (!p.busy && !p.queue.empty()) {
            if (now - p.queue.front().due > kLoadRequestTimeout) {
                finish(p.queue.front(), "timed out", now, false);
                p.queue.pop_front();
                continue;
            }
            if (p.link == Link::Closed && !open(p)) {
                finish(p.queue.front(), "could not connect", now, false);
                p.queue.pop_front();
                continue;
            }
            if (p.link == Link::Connecting) return;
            p.current = std::move(p.queue.front());
            p.queue.pop_front();
            p.busy = true;
            p.out = head_ + std::to_string(p.current.body.size()) + "\r\n\r\n" + p.current.body;
            p.outAt = 0;
            write(p, now);
        }
    }

    // Sends as much as the socket takes and leaves outAt at the rest; epoll then reports when
    // there is room again. MSG_NOSIGNAL turns a broken connection into an error here instead of a
    // SIGPIPE, which would end the process.
    void write(Pilot& p, Clock::time_point now) {
        while (p.outAt < p.out.size()) {
            const ssize_t n = send(p.fd, p.out.data() + p.outAt, p.out.size() - p.outAt, MSG_NOSIGNAL);
            if (n > 0) {
                p.outAt += size_t(n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) return watchWrites(p, true);
            return lost(p, "connection failed", now);
        }
        watchWrites(p, false);
    }

    // The connection broke: the request on it fails, the queued ones go out on a new one.
    void lost(Pilot& p, const char* failure, Clock::time_point now) {
        drop(p);
        if (p.busy) {
            p.busy = false;
            finish(p.current, failure, now, false);
        }
        sendNext(p, now);
    }

    void serve(Pilot& p, uint32_t events, Clock::time_point now) {
        if (p.fd < 0) return;
        if (p.link == Link::Connecting) {
            // a refused connection fails the request that waited for it, not every one after it
            if (!finishConnect(p) && !p.queue.empty()) {
                finish(p.queue.front(), "could not connect", now, false);
                p.queue.pop_front();
            }
            return sendNext(p, now);
        }
        if ((events & EPOLLOUT) && p.busy) write(p, now);
        if (p.fd < 0 || !(events & (EPOLLIN | EPOLLERR | EPOLLHUP))) return;
        char buffer[16384];
        for (;;) {
            const ssize_t n = recv(p.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                p.in.append(buffer, size_t(n));
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
            // closed by the server: harmless between requests, a failure during one
            takeResponses(p, now);
            // A complete reply that came in just before the close was taken above; only a request
            // still without one fails.
            if (p.fd >= 0) {
                drop(p);
                if (p.busy) {
                    p.busy = false;
                    finish(p.current, "connection closed", now, false);
                }
                sendNext(p, now);
            }
            return;
        }
        takeResponses(p, now);
    }

    // Takes complete replies off the front of the buffer; an incomplete one stays for the next
    // read. Only replies with a Content-Length are understood, and one that no request waits for
    // counts as unreadable, which gives up the connection.
    void takeResponses(Pilot& p, Clock::time_point now) {
        while (p.fd >= 0 && !p.in.empty()) {
            const size_t headEnd = p.in.find("\r\n\r\n");
            if (headEnd == std::string::npos) {
                if (p.in.size() > kLargestResponse) lost(p, "unreadable response", now);
                return;
            }
            const std::string_view head(p.in.data(), headEnd);
            const auto length = headerValue(head, "Content-Length");
            if (!length || !p.busy || head.size() < 12) return lost(p, "unreadable response", now);
            const size_t bodyLength = size_t(std::atol(std::string(*length).c_str()));
            if (p.in.size() < headEnd + 4 + bodyLength) return;
            // The code follows "HTTP/1.1 ", nine characters; the check for twelve above makes sure
            // there is room for its three digits.
            const int status = std::atoi(p.in.c_str() + 9);
            const auto connection = headerValue(head, "Connection");
            const bool closing = connection && (*connection == "close" || *connection == "Close");
            // Copied before the erase and before drop, which empties the buffer; the header views
            // must not be used from then on.
            const std::string body = p.in.substr(headEnd + 4, bodyLength);
            p.in.erase(0, headEnd + 4 + bodyLength);
            // The pilot is free before the reply is acted on, so that a request made by answered
            // can go out at once. That would overwrite current, which is why the request is moved
            // into a local first.
            p.busy = false;
            const Request request = std::move(p.current);
            if (closing) drop(p);
            answered(p, request, status, body, now);
            sendNext(p, now);
        }
    }

    // A reply: counted, then acted on as the game would.
    void answered(Pilot& p, const Request& request, int status, const std::string& body, Clock::time_point now) {
        if (status != 200) return finish(request, "HTTP error", now, true);
        // "ERR full now" is filed as "refused: full": only the first word after the prefix names
        // the failure.
        if (body.rfind("ERR ", 0) == 0)
            return finish(request, "refused: " + body.substr(4, body.find_first_of(" \n", 4) - 4), now, true);
        if (std::strcmp(request.verb, "HELLO") == 0)
            return finish(request, body.rfind("VERSION ", 0) == 0 ? "" : "unexpected reply", now, true);
        const auto first = readFirstLine(body);
        // A short OK without the full room line is a success that leaves nothing to act on.
        if (!first) return finish(request, body.rfind("OK", 0) == 0 ? "" : "unexpected reply", now, true);
        finish(request, "", now, true);
        p.livePlaying = first->live && first->status == "playing";
        p.launchSeq = std::max(p.launchSeq, first->ack);
        if (std::strcmp(request.verb, "POLL") != 0) return;
        if (first->status == "finished" && p.votedMatch != first->match) {
            p.votedMatch = first->match;
            return enqueue(p, {now, "AGAIN", againRequest(p.plan->ticket, first->match)}, now);
        }
        if (first->status != "playing") return;
        // For match 12 and turn 3 this is 12000003; the keys stay distinct as long as turns remain
        // below a million.
        const int64_t turnKey = int64_t(first->match) * 1000000 + first->turn;
        const bool launching = first->live && random_() % kLaunchOneIn == 0;
        const bool planning = !first->live && !first->own && p.plannedTurn != turnKey;
        if (!launching && !planning) return;
        const auto reply = readOnlineReply(body, false);
        if (!reply || !reply.value->board || !reply.value->roster.active) return;
        const std::vector<TurnOrder> orders =
            simpleOrders(*reply.value->board, launching ? 1 : size_t(std::max(0, reply.value->orderLimit)));
        if (launching && !orders.empty()) {
            p.launchSeq += 1;
            enqueue(p, {now, "LAUNCH", launchRequest(p.plan->ticket, first->match, p.launchSeq, orders.front())}, now);
        }
        if (planning) {
            p.plannedTurn = turnKey;
            p.turnBody = turnRequest(p.plan->ticket, first->match, first->turn, orders);
            timers_.push({now + kTurnThought, uint32_t(&p - pilots_.data()), TimerKind::Turn});
        }
    }

    // Requests that waited longer than the game would: their connection is given up.
    void sweep(Clock::time_point now) {
        for (Pilot& p : pilots_) {
            // A busy pilot is judged by its request on the wire, a connecting one by the oldest in
            // its queue. In the second case lost has no current request to fail; the sendNext it
            // calls expires the old ones.
            const bool stuck = p.busy ? now - p.current.due > kLoadRequestTimeout
                                      : p.link == Link::Connecting && !p.queue.empty() &&
                                            now - p.queue.front().due > kLoadRequestTimeout;
            if (stuck) lost(p, "timed out", now);
        }
    }

    const LoadSettings& settings_;
    std::mt19937_64 random_;
    std::vector<Pilot> pilots_;
    int epoll_ = -1;
    sockaddr_in address_{};
    std::string head_;
    Window window_;
    std::priority_queue<Timer, std::vector<Timer>, std::greater<>> timers_;
    int64_t pendingCounted_ = 0;
    LoadFigures figures_;
    std::map<std::string, std::vector<float>> latencyMs_;
    std::vector<float> lagMs_;
    double cpuSeconds_ = -1;
};

// Takes the value at position size times share in sorted order without sorting it all: 5 values at
// 0.5 give 2.5, cut to index 2, the third smallest. It reorders the list it is given, and an empty
// one gives 0.
double percentile(std::vector<float>& values, double share) {
    if (values.empty()) return 0;
    const size_t at = std::min(values.size() - 1, size_t(double(values.size()) * share));
    std::nth_element(values.begin(), values.begin() + ptrdiff_t(at), values.end());
    return values[at];
}

}  // namespace

// Requests per second expected of one pilot, without the AGAIN requests. A live pilot comes to 4
// polls, a twelfth as many launches and 0.05 hellos, about 4.38; a turn pilot to 1 + 0.25 + 0.05 =
// 1.3; a lobby pilot to 1.05.
double offeredRateOf(PilotRole role) {
    const double hellos = 1000.0 / double(kHelloEvery.count());
    switch (role) {
    case PilotRole::LiveMatch: return (1000.0 / double(kLivePoll.count())) * (1.0 + 1.0 / kLaunchOneIn) + hellos;
    // a turn is committed about once per thought and poll
    case PilotRole::TurnMatch:
        return 1000.0 / double(kOtherPoll.count()) + 1000.0 / double((kTurnThought + kOtherPoll).count()) + hellos;
    case PilotRole::Lobby: break;
    }
    return 1000.0 / double(kOtherPoll.count()) + hellos;
}

// Runs the whole load and returns the merged figures. The threads connect first, and only when the
// last is done is the window set, so that they all measure the same span. The caller's callbacks
// run on this thread while the loops work on.
LoadFigures runLoad(const LoadSettings& settings) {
    const int threads = std::max(1, std::min(settings.threads, int(settings.pilots.size())));
    std::vector<std::unique_ptr<Loop>> loops;
    for (int t = 0; t < threads; ++t) {
        std::vector<const LoadPilot*> share;
        // Dealt out in turn: with 3 threads, thread 0 gets pilots 0, 3, 6 and so on, so neighbours
        // in the list land on different threads.
        for (size_t i = size_t(t); i < settings.pilots.size(); i += size_t(threads)) share.push_back(&settings.pilots[i]);
        loops.push_back(std::make_unique<Loop>(settings, std::move(share), settings.seed * 7919u + uint32_t(t)));
    }
    std::atomic<int> connecting{threads};
    std::promise<Window> started;
    std::shared_future<Window> window = started.get_future().share();
    std::vector<std::thread> workers;
    for (auto& loop : loops)
        workers.emplace_back([&, l = loop.get()] {
            l->connectAll();
            --connecting;
            l->run(window.get());
        });
    while (connecting > 0) std::this_thread::sleep_for(10ms);
    Window w;
    // The short lead gives the threads time to wake and set their first timers before the start.
    w.start = Clock::now() + 20ms;
    w.opens = w.start + settings.warmUp;
    w.closes = w.opens + settings.measured;
    started.set_value(w);
    std::this_thread::sleep_until(w.opens);
    if (settings.windowOpens) settings.windowOpens();
    std::this_thread::sleep_until(w.closes);
    if (settings.windowCloses) settings.windowCloses();
    // After the joins nothing else touches the loops' figures, so they are read without locks.
    for (std::thread& t : workers) t.join();

    LoadFigures all;
    all.seconds = std::chrono::duration<double>(settings.measured).count();
    std::map<std::string, std::vector<float>> latencies;
    std::vector<float> lags;
    for (auto& loop : loops) {
        const LoadFigures& f = loop->figures();
        all.offered += f.offered;
        all.succeeded += f.succeeded;
        all.failed += f.failed;
        all.connectFailures += f.connectFailures;
        for (const auto& [kind, count] : f.failures) all.failures[kind] += count;
        for (auto& [verb, list] : loop->latencies()) latencies[verb].insert(latencies[verb].end(), list.begin(), list.end());
        lags.insert(lags.end(), loop->lags().begin(), loop->lags().end());
        // CPU seconds per second of the window: 1.0 is a core kept fully busy, and near that the
        // thread itself limits the load.
        const double core = loop->cpuSeconds() / all.seconds;
        all.clientCores += core;
        all.busiestThreadCore = std::max(all.busiestThreadCore, core);
    }
    // Percentiles come from the merged samples, because those of single threads could not be
    // combined afterwards.
    for (auto& [verb, list] : latencies) {
        VerbFigures& v = all.verbs[verb];
        v.count = int64_t(list.size());
        v.maxMs = list.empty() ? 0 : *std::max_element(list.begin(), list.end());
        v.p99Ms = percentile(list, 0.99);
        v.p50Ms = percentile(list, 0.5);
    }
    all.lagP99Ms = percentile(lags, 0.99);
    all.lagMaxMs = lags.empty() ? 0 : *std::max_element(lags.begin(), lags.end());
    return all;
}

}  // namespace vandrel::bench
