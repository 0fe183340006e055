#include "idle_connections.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "../../tests/server/raw_connection.h"

namespace vandrel::bench {

namespace {

constexpr int kPerHolder = 4000;

std::string runIdOf(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "%032x", 0x40000000u + unsigned(n));
    return text;
}

}  // namespace

IdleConnections::IdleConnections(int port, int count) {
    for (int first = 0; first < count; first += kPerHolder) {
        int ask[2], tell[2];
        if (pipe(ask) != 0 || pipe(tell) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            close(ask[1]);
            close(tell[0]);
            // The earlier holders' pipes stay the parent's alone, so that each sees its end.
            for (const Holder& h : holders_) {
                close(h.ask);
                close(h.tell);
            }
            hold(port, first, std::min(count, first + kPerHolder), ask[0], tell[1]);
            _exit(0);
        }
        close(ask[0]);
        close(tell[1]);
        holders_.push_back({pid, ask[1], tell[0]});
    }
    for (const Holder& h : holders_) failed_ += readCount(h);
}

IdleConnections::~IdleConnections() {
    for (const Holder& h : holders_) {
        close(h.ask);
        close(h.tell);
        int status = 0;
        waitpid(h.pid, &status, 0);
    }
}

int IdleConnections::renew() {
    int answered = 0;
    for (const Holder& h : holders_) {
        if (write(h.ask, "r", 1) != 1) continue;
        answered += readCount(h);
    }
    return answered;
}

int IdleConnections::readCount(const Holder& h) {
    std::string text;
    char c = 0;
    while (read(h.tell, &c, 1) == 1 && c != '\n') text += c;
    return std::atoi(text.c_str());
}

// In the child: opens the connections, tells how many failed, then renews them in turn and all
// at once whenever asked (telling how many answered), until the parent closes the pipe.
void IdleConnections::hold(int port, int first, int last, int ask, int tell) {
    std::vector<std::unique_ptr<test::RawConnection>> connections;
    const auto hello = [&](size_t i) {
        test::RawConnection& c = *connections[i];
        const size_t before = test::completeResponses(c.received()).size();
        if (!c.connected() || !c.send(test::postText("HELLO " + runIdOf(first + int(i)) + " 0.30.0"))) return false;
        const auto got = c.responses(before + 1, std::chrono::seconds(10));
        return got.size() == before + 1 && got.back().body == "VERSION 0.30.0\n";
    };
    const auto renewAll = [&] {
        int answered = 0;
        for (size_t i = 0; i < connections.size(); ++i) answered += hello(i) ? 1 : 0;
        return answered;
    };
    for (int n = first; n < last; ++n) connections.push_back(std::make_unique<test::RawConnection>(port));
    const std::string failed = std::to_string(int(connections.size()) - renewAll()) + "\n";
    if (write(tell, failed.data(), failed.size()) < 0 || connections.empty()) return;
    // One connection after the other, evenly spread, so that each sends a HELLO every 45 s
    // (within the server's idle limit) without bursts.
    const int spacingMs = std::max(1, int(45000 / connections.size()));
    for (size_t next = 0;; next = (next + 1) % connections.size()) {
        pollfd wait{ask, POLLIN, 0};
        if (poll(&wait, 1, spacingMs) > 0) {
            char c = 0;
            if (read(ask, &c, 1) != 1) return;
            const std::string answered = std::to_string(renewAll()) + "\n";
            if (write(tell, answered.data(), answered.size()) < 0) return;
            continue;
        }
        hello(next);
    }
}

}  // namespace vandrel::bench
