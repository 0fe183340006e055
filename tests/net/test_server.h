// Small HTTP servers on loopback for the client's tests, each on a free port of its own.
#pragma once

#include <httplib.h>
#ifndef _WIN32
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/server_client.h"

namespace vandrel::test {

// What the server saw of one request.
struct SeenRequest {
    std::string method, path, userAgent, contentType, body;
    int remotePort = 0;  // the client's side of the connection: the same on a kept-alive one
};

// cpp-httplib on 127.0.0.1 and a free port. The body of a request chooses the answer:
// "empty", "redirect", "error", "bytes:N" (N bytes), "hold" (waits until released or 10 s),
// anything else is answered with "ECHO " and the body.
class TestServer {
public:
    TestServer() {
        server_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                seen_.push_back({req.method, req.path, req.get_header_value("User-Agent"),
                                 req.get_header_value("Content-Type"), req.body, req.remote_port});
            }
            const std::string& b = req.body;
            if (b == "hold" || holdAll_) {
                std::unique_lock lock(mutex_);
                released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
                ++heldAnswered_;
                res.set_content("released", "text/plain");
            } else if (b == "empty") {
                res.status = 200;
            } else if (b == "redirect") {
                res.status = 302;
                res.set_header("Location", "/elsewhere");
                res.set_content("moved", "text/plain");
            } else if (b == "error") {
                res.status = 500;
                res.set_content("broken", "text/plain");
            } else if (b.rfind("bytes:", 0) == 0) {
                res.set_content(std::string(std::stoul(b.substr(6)), 'x'), "text/plain");
            } else {
                res.set_content(reply_.empty() ? "ECHO " + b : reply_, "text/plain");
            }
        });
        // The channels keep their connections alive, and stopping waits for kept connections
        // to time out: a short wait keeps every test's end quick.
        server_.set_keep_alive_timeout(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The socket listens from bind on; connections queue until the thread accepts them.
    }
    ~TestServer() {
        release();
        server_.stop();
        thread_.join();
    }

    int port() const { return port_; }
    // Every request not choosing an answer is answered with this text (empty: the echo).
    void setReply(std::string reply) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(reply);
    }
    // Every request waits until release() (or 10 s) before it is answered.
    void holdAll() { holdAll_ = true; }
    void release() {
        std::lock_guard lock(mutex_);
        release_ = true;
        released_.notify_all();
    }
    // Held requests answered so far (released, or after their 10 s).
    int heldAnswered() {
        std::lock_guard lock(mutex_);
        return heldAnswered_;
    }
    std::vector<SeenRequest> seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    ServerTarget target(HttpTimeouts timeouts = {}) const {
        return ServerTarget{HttpEndpoint{"127.0.0.1", port_, false, false, "/vandrel/v1"}, timeouts};
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    int heldAnswered_ = 0;
    std::atomic<bool> holdAll_ = false;
    std::string reply_;
    std::vector<SeenRequest> seen_;
};

#ifdef _WIN32
using RawSocket = SOCKET;  // winsock, which cpp-httplib has started
inline void closeSocket(RawSocket socket) { ::closesocket(socket); }
constexpr RawSocket kNoSocket = INVALID_SOCKET;
constexpr int kNoSignal = 0;  // a closed peer gives an error there, never a signal
// Wakes a thread waiting in accept: only closing the socket does that on Windows.
inline void stopAccepting(RawSocket& socket) {
    ::closesocket(socket);
    socket = kNoSocket;
}
#else
using RawSocket = int;
inline void closeSocket(RawSocket socket) { ::close(socket); }
constexpr RawSocket kNoSocket = -1;
constexpr int kNoSignal = MSG_NOSIGNAL;
inline void stopAccepting(RawSocket& socket) { ::shutdown(socket, SHUT_RDWR); }
#endif

// A socket listening on a free loopback port, which is put in `port`.
inline RawSocket listenOnLoopback(int& port) {
    const RawSocket fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd, 16);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// A socket that listens on a free loopback port and never accepts: the kernel completes the
// connection, and nothing ever answers.
class SilentServer {
public:
    SilentServer() { fd_ = listenOnLoopback(port_); }
    ~SilentServer() { closeSocket(fd_); }
    ServerTarget target(HttpTimeouts timeouts = {}) const {
        return ServerTarget{HttpEndpoint{"127.0.0.1", port_, false, false, "/vandrel/v1"}, timeouts};
    }

private:
    RawSocket fd_ {};
    int port_ = 0;
};

// Accepts every connection and answers it with the start of a reply at once and then the
// bytes of `unit` over and over, one every `everyMs`, for at most `forMs` in all (then it hangs
// up): a reply that keeps coming without ever arriving.
class TricklingServer {
public:
    TricklingServer(std::string start, std::string unit, int everyMs = 50, int forMs = 8000)
        : start_(std::move(start)), unit_(std::move(unit)), everyMs_(everyMs), forMs_(forMs) {
        fd_ = listenOnLoopback(port_);
        acceptor_ = std::thread([this] { acceptAll(); });
    }
    ~TricklingServer() {
        stop_ = true;
        stopAccepting(fd_);
        acceptor_.join();
        for (std::thread& t : connections_) t.join();
        if (fd_ != kNoSocket) closeSocket(fd_);
    }
    ServerTarget target(HttpTimeouts timeouts) const {
        return ServerTarget{HttpEndpoint{"127.0.0.1", port_, false, false, "/vandrel/v1"}, timeouts};
    }
    int connections() const { return accepted_; }

private:
    void acceptAll() {
        while (!stop_) {
            const RawSocket client = ::accept(fd_, nullptr, nullptr);
            if (client == kNoSocket) return;
            ++accepted_;
            connections_.emplace_back([this, client] { trickle(client); });
        }
    }
    void trickle(RawSocket client) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(forMs_);
        bool sending = ::send(client, start_.data(), int(start_.size()), kNoSignal) == int(start_.size());
        for (size_t i = 0; sending && !stop_ && std::chrono::steady_clock::now() < end; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(everyMs_));
            sending = ::send(client, &unit_[i % unit_.size()], 1, kNoSignal) == 1;
        }
        closeSocket(client);
    }
    std::string start_, unit_;
    int everyMs_, forMs_;
    RawSocket fd_ = kNoSocket;
    int port_ = 0;
    std::atomic<bool> stop_ = false;
    std::atomic<int> accepted_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> connections_;  // touched by the acceptor only, until it is joined
};

// A reply whose header lines never end, each whole within 300 ms at a byte every 50 ms.
inline TricklingServer endlessHeaders() { return TricklingServer("HTTP/1.1 200 OK\r\n", "X: y\r\n"); }
// A reply whose body never ends.
inline TricklingServer endlessBody() {
    return TricklingServer("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1000000\r\n\r\n", "x");
}

// A loopback port with nothing listening (bound, then closed).
inline int closedPort() {
    const RawSocket fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    closeSocket(fd);
    return ntohs(address.sin_port);
}

// Polls until the condition holds or the bound passes; true when it held.
template <class Condition>
bool pollUntil(Condition condition, std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace vandrel::test
