/*
 * Drives a loopback TCP socket by hand and parses the HTTP replies that come back. Sending writes
 * bytes exactly as given, while both waiting methods go through readSome, which appends to one
 * buffer that is never trimmed. Replies are parsed again from the start of that buffer on each
 * check, so a partial reply simply waits for more bytes.
 */
#include "raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace vandrel::test {

using Clock = std::chrono::steady_clock;

std::vector<RawResponse> completeResponses(std::string_view text) {
    std::vector<RawResponse> out;
    while (true) {
        const size_t headEnd = text.find("\r\n\r\n");
        if (headEnd == std::string_view::npos || text.substr(0, 5) != "HTTP/") break;
        const std::string_view head = text.substr(0, headEnd);
        const size_t space = head.find(' ');
        RawResponse r;
        r.status = std::atoi(std::string(head.substr(space + 1, 3)).c_str());
        size_t length = 0;
        for (size_t at = head.find("\r\n"); at != std::string_view::npos; at = head.find("\r\n", at + 2)) {
            // The head excludes its closing blank line, so the last header has no line break after
            // it; find then gives npos and the huge length makes substr take the rest.
            const std::string_view line = head.substr(at + 2, head.find("\r\n", at + 2) - (at + 2));
            const std::string lower = [&] {
                std::string l(line.substr(0, 15));
                for (char& c : l) c = char(std::tolower(static_cast<unsigned char>(c)));
                return l;
            }();
            if (lower == "content-length:") length = size_t(std::atoll(std::string(line.substr(15)).c_str()));
        }
        // With the head ending at 40 and a length of 5, 49 bytes must be there; fewer leave the
        // reply out until more arrive. Without a Content-Length the body counts as empty.
        if (text.size() < headEnd + 4 + length) break;
        r.body = std::string(text.substr(headEnd + 4, length));
        out.push_back(std::move(r));
        text.remove_prefix(headEnd + 4 + length);
    }
    return out;
}

RawConnection::RawConnection(int port, const char* from) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ >= 0 && from) {
        sockaddr_in local{};
        // The port stays zero, so the system picks a free one.
        local.sin_family = AF_INET;
        if (inet_pton(AF_INET, from, &local.sin_addr) != 1 ||
            bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd_);
        fd_ = -1;
    }
    int yes = 1;
    // Small pieces go out at once instead of being held back to be merged.
    if (fd_ >= 0) setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) close(fd_);
}

bool RawConnection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        // Bounded: a server that stops reading makes this fail after a while instead of hanging.
        pollfd out{fd_, POLLOUT, 0};
        if (poll(&out, 1, 5000) <= 0 || (out.revents & (POLLERR | POLLHUP))) return false;
        // A closed peer gives an error here rather than a SIGPIPE that would end the test process.
        // Without blocking, a partly full buffer takes what fits and the loop polls again for the
        // rest.
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EAGAIN) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

bool RawConnection::readSome(std::chrono::milliseconds wait) {
    if (ended_) return false;
    pollfd in{fd_, POLLIN, 0};
    // A timeout returns true because the stream has not ended; callers check their own deadline.
    // The clamp matters because a negative timeout makes poll wait forever.
    if (poll(&in, 1, int(std::max<long long>(0, wait.count()))) <= 0) return true;
    char buffer[65536];
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) {
        ended_ = true;
        return false;
    }
    received_.append(buffer, size_t(n));
    return true;
}

// The count covers every reply since connecting: after reading one, ask for 2 to wait for the
// next.
std::vector<RawResponse> RawConnection::responses(size_t count, std::chrono::milliseconds wait) {
    const auto until = Clock::now() + wait;
    while (completeResponses(received_).size() < count && Clock::now() < until &&
           readSome(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now())))
        ;
    return completeResponses(received_);
}

bool RawConnection::closedWithin(std::chrono::milliseconds wait) {
    const auto until = Clock::now() + wait;
    // A reset counts as closed too, and bytes arriving meanwhile still land in received_.
    while (Clock::now() < until)
        if (!readSome(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()))) return true;
    return false;
}

std::string postText(std::string_view body) {
    return "POST /vandrel/v1 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

}  // namespace vandrel::test
