// Tickets last seen in a real-time match being played, shared by the services of one process.
// On PostgreSQL a POLL first reads its room without locking it, which pays off only where the
// poll changes nothing; a real-time match changes at every poll, so a ticket known to play one
// has its room locked at once and read once. Only a hint: a wrong one costs a read or a row
// lock, never a different reply.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>

namespace vandrel {

class LiveTickets {
public:
    bool has(std::string_view ticket);
    void note(std::string_view ticket, bool playingLive);

private:
    std::mutex lock_;
    std::unordered_set<std::string> tickets_;
};

}  // namespace vandrel
