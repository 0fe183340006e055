// Whether the database answers with the schema this server speaks, asked on a connection of
// its own (never a request's): every second, soon after a request found the database failing,
// and for each health check or metrics scrape. Losing and regaining the database is logged.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "server/store.h"
#include "server/worker_pool.h"

namespace vandrel {

class DatabaseWatch {
public:
    using Log = std::function<void(const std::string& line)>;
    using Failed = std::function<void()>;

    DatabaseWatch() = default;
    ~DatabaseWatch() { stop(); }
    DatabaseWatch(const DatabaseWatch&) = delete;
    DatabaseWatch& operator=(const DatabaseWatch&) = delete;

    // Opens the connection and starts asking; "" or what went wrong. log gets the JSON lines
    // on losing and regaining the database, failed is told of every failed check.
    std::string start(const std::string& target, Log log, Failed failed);
    void stop();

    // Checks now, on the watch's thread, and gives the report (and, when asked, the room
    // census read right after) to then; a check that cannot even be queued is reported at once.
    using Then = std::function<void(const StoreHealthReport&, const std::optional<RoomCensus>&)>;
    void ask(Then then, bool withCensus = false);
    // A request failed on the database: check without waiting for the next second.
    void suspect();
    bool up();

private:
    void note(const StoreHealthReport& report);

    Store store_;
    Log log_;
    Failed failed_;
    WorkerPool pool_{1, 32};
    std::mutex lock_;
    std::condition_variable wake_;
    bool stopping_ = false, suspected_ = false;
    // What the last check found; "up" until a check says otherwise (the store opened).
    bool up_ = true;
    std::chrono::steady_clock::time_point lostAt_{};
    std::thread ticker_;
};

}  // namespace vandrel
