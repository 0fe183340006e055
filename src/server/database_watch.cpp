/*
 * Watches the database from one ticker thread that calls ask every second, or sooner after
 * suspect. The checks themselves run in the pool on the watch's own store, and note turns their
 * results into the up flag, the failure call and the log lines. lock_ guards the flags shared
 * between these threads.
 */
#include "server/database_watch.h"

#include "server/log_writer.h"

namespace vandrel {

namespace {

constexpr std::chrono::milliseconds kCheckEvery{1000};

}  // namespace

std::string DatabaseWatch::start(const std::string& target, Log log, Failed failed) {
    log_ = std::move(log);
    failed_ = std::move(failed);
    // A failed open returns before the ticker exists, so no checks begin.
    if (std::string error = openStore(store_, target); !error.empty()) return error;
    ticker_ = std::thread([this] {
        std::unique_lock<std::mutex> hold(lock_);
        while (!stopping_) {
            // suspected_ is part of the condition, so a suspicion raised while the lock was
            // released ends the next wait at once.
            wake_.wait_for(hold, kCheckEvery, [&] { return stopping_ || suspected_; });
            if (stopping_) return;
            suspected_ = false;
            hold.unlock();
            ask(nullptr);
            hold.lock();
        }
    });
    return {};
}

void DatabaseWatch::stop() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The order matters: the ticker ends first so that it asks for nothing more, then the pool,
    // and the store closes last because the checks use it. joinable makes a second stop, as from
    // the destructor, harmless here.
    if (ticker_.joinable()) ticker_.join();
    pool_.stop();
    closeStore(store_);
}

void DatabaseWatch::ask(Then then, bool withCensus) {
    const bool queued = pool_.submit([this, then, withCensus](int worker) {
        StoreHealthReport report;
        std::optional<RoomCensus> census;
        // A negative worker means the check will not run, so the store is left alone and then
        // still gets an answer.
        if (worker < 0) {
            report.problem = "the server is stopping";
        } else {
            report = checkStore(store_);
            note(report);
            if (withCensus && report.health == StoreHealth::Ready) census = roomCensus(store_);
        }
        if (then) then(report, census);
    });
    if (!queued && then) {
        StoreHealthReport busy;
        busy.problem = "the database checks are queued up";
        then(busy, std::nullopt);
    }
}

void DatabaseWatch::suspect() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        suspected_ = true;
    }
    wake_.notify_all();
}

bool DatabaseWatch::up() {
    std::lock_guard<std::mutex> hold(lock_);
    return up_;
}

void DatabaseWatch::note(const StoreHealthReport& report) {
    const bool nowUp = report.health == StoreHealth::Ready;
    // Called on every failed check, before the test for a change below.
    if (!nowUp && failed_) failed_();
    std::string line;
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (nowUp == up_) return;
        up_ = nowUp;
        const auto now = std::chrono::steady_clock::now();
        if (!nowUp) {
            lostAt_ = now;
            line = "{\"time\":\"" + logTime() + "\",\"event\":\"database_lost\",\"problem\":\"" +
                   jsonEscaped(report.problem) + "\"}";
        } else {
            const auto down = std::chrono::duration_cast<std::chrono::milliseconds>(now - lostAt_).count();
            line = "{\"time\":\"" + logTime() + "\",\"event\":\"database_back\",\"down_ms\":" + std::to_string(down) +
                   "}";
        }
    }
    // Outside the lock, so the log function may itself call up.
    if (log_) log_(line);
}

}  // namespace vandrel
