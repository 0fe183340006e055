// A plain TCP connection to a server on loopback, for tests that write HTTP by hand: slow,
// oversized, pipelined or unfinished requests. Every wait is bounded.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel::test {

struct RawResponse {
    int status = 0;
    std::string body;
};

// The complete responses at the start of the text (each with a Content-Length).
std::vector<RawResponse> completeResponses(std::string_view text);

class RawConnection {
public:
    // from: the loopback address to connect from (127.0.0.1 unless given).
    explicit RawConnection(int port, const char* from = nullptr);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    // False once the server has closed or reset the connection.
    bool send(std::string_view bytes);
    // Reads until `count` responses are complete, the server closes, or the wait ends.
    std::vector<RawResponse> responses(size_t count, std::chrono::milliseconds wait);
    // Reads (and drops) what comes until the server closes; false when the wait ended first.
    bool closedWithin(std::chrono::milliseconds wait);
    const std::string& received() const { return received_; }

private:
    // One read of what is waiting (at most the wait); false at the end of the stream.
    bool readSome(std::chrono::milliseconds wait);

    int fd_ = -1;
    bool ended_ = false;
    std::string received_;
};

// One HTTP/1.1 POST of the body to the game's path, kept alive.
std::string postText(std::string_view body);

}  // namespace vandrel::test
