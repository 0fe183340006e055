/*
 * Lets threads hand over log lines without waiting for standard output. write() puts a line in a
 * bounded queue, or counts it as dropped when the queue is full or stop() has begun; one thread in
 * run() takes lines out in batches and writes them with the lock released. stop() lets it empty
 * the queue until the grace ends. jsonEscaped stands apart and prepares text for a JSON string.
 */
#include "server/log_writer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace vandrel {

namespace {

constexpr std::chrono::milliseconds kGathering{20};
constexpr size_t kLinesPerWrite = 4096;

}  // namespace

LogWriter::LogWriter(size_t queueLimit) : queueLimit_(queueLimit) {
    thread_ = std::thread([this] { run(); });
}

void LogWriter::write(std::string line) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (stopping_ || queue_.size() >= queueLimit_) {
            ++dropped_;
            return;
        }
        line += '\n';
        queue_.push_back(std::move(line));
        // the writer sleeps only on an empty queue
        if (queue_.size() > 1) return;
    }
    wake_.notify_one();
}

void LogWriter::stop(std::chrono::milliseconds grace) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (!thread_.joinable()) return;
        stopping_ = true;
        // Set under the same lock as stopping_, which run() tests before it compares the time.
        giveUpAt_ = std::chrono::steady_clock::now() + grace;
    }
    wake_.notify_all();
    thread_.join();
}

void LogWriter::run() {
    std::string batch;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(lock_);
            wake_.wait(hold, [&] { return stopping_ || !queue_.empty(); });
            // Lines gather for a moment and go out together: under load a write per line
            // would cost more than the requests they tell of.
            wake_.wait_for(hold, kGathering, [&] { return stopping_; });
            // Empty here means stopping, as only this thread takes lines out: it ends once nothing
            // is queued.
            if (queue_.empty()) return;
            for (size_t lines = 0; !queue_.empty() && lines < kLinesPerWrite; ++lines) {
                batch += queue_.front();
                queue_.pop_front();
            }
        }
        size_t written = 0;
        while (written < batch.size()) {
            pollfd out{STDOUT_FILENO, POLLOUT, 0};
            // Waits at most 50 ms, so that an output nobody reads still lets the grace be checked
            // below.
            const int ready = poll(&out, 1, 50);
            if (ready < 0 && errno != EINTR) break;
            if (ready > 0 && (out.revents & (POLLERR | POLLHUP | POLLNVAL))) break;
            if (ready > 0) {
                const ssize_t n = ::write(STDOUT_FILENO, batch.data() + written, batch.size() - written);
                if (n < 0 && errno != EINTR && errno != EAGAIN) break;
                if (n > 0) written += size_t(n);
                continue;
            }
            std::lock_guard<std::mutex> hold(lock_);
            if (stopping_ && std::chrono::steady_clock::now() >= giveUpAt_) {
                dropped_ += queue_.size() + 1;
                queue_.clear();
                return;
            }
        }
        batch.clear();
    }
}

std::string jsonEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace vandrel
