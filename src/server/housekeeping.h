// The server's background work, on a database connection of its own and away from the
// requests: the service clock's beat (server/service_clock.h) a few times a second and, on
// SQLite, the copying of the write-ahead log into the database file.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "server/store.h"

namespace vandrel {

class Housekeeping {
public:
    Housekeeping() = default;
    ~Housekeeping() { stop(); }
    Housekeeping(const Housekeeping&) = delete;
    Housekeeping& operator=(const Housekeeping&) = delete;

    // Opens the connection, beats once and starts the work; "" or what went wrong. shared: a
    // PostgreSQL database, whose clock the servers on it share.
    std::string start(const std::string& target, bool shared);
    // Ends the work (with a last copy of the log) and closes the connection.
    void stop();

private:
    void beat();

    Store store_;
    bool shared_ = false;
    bool stopping_ = false;
    std::mutex lock_;
    std::condition_variable wake_;
    std::thread thread_;
};

}  // namespace vandrel
