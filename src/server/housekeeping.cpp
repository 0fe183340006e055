/*
 * Keeps one store connection for a background thread that beats the service clock and, on an
 * unshared database, checkpoints it until stop() wakes and joins it.
 */
#include "server/housekeeping.h"

#include <chrono>

#include "server/service_clock.h"

namespace vandrel {

std::string Housekeeping::start(const std::string& target, bool shared) {
    shared_ = shared;
    if (std::string error = openStore(store_, target); !error.empty()) return error;
    // Beats before the thread exists, so the two never use store_ at once.
    beat();
    thread_ = std::thread([this] {
        std::unique_lock<std::mutex> hold(lock_);
        while (!wake_.wait_for(hold, std::chrono::milliseconds(kClockBeatMs), [this] { return stopping_; })) {
            beat();
            if (!shared_) checkpointStore(store_);
        }
    });
    return {};
}

void Housekeeping::beat() {
    using namespace std::chrono;
    // A lost beat (the database away) is what the clock counts as an outage once it is long.
    beatServiceClockNow(store_, shared_,
                        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void Housekeeping::stop() {
    if (thread_.joinable()) {
        {
            // Set under the lock, or the thread could test stopping_ just before and miss the
            // wake-up.
            std::lock_guard<std::mutex> hold(lock_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
        if (!shared_) checkpointStore(store_);
    }
    closeStore(store_);
}

}  // namespace vandrel
