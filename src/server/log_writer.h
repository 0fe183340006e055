// The program's log on standard output: lines are queued by any thread without waiting and
// written by a thread of their own, so a slow reader of the log never holds up a request; they
// gather for up to 20 ms and go out together. When the queue is full a line is dropped and
// counted.
#pragma once

#include "server/log_time.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace vandrel {

class LogWriter {
public:
    explicit LogWriter(size_t queueLimit = 65536);
    ~LogWriter() { stop(std::chrono::milliseconds(0)); }
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    // One line (its newline is added).
    void write(std::string line);
    // Writes what is queued for at most grace, then ends the thread; later lines are dropped.
    void stop(std::chrono::milliseconds grace);
    uint64_t dropped() const { return dropped_; }

private:
    void run();

    const size_t queueLimit_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::string> queue_;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point giveUpAt_ = std::chrono::steady_clock::time_point::max();
    std::atomic<uint64_t> dropped_{0};
    std::thread thread_;
};

// text as the inside of a JSON string.
std::string jsonEscaped(const std::string& text);

}  // namespace vandrel
