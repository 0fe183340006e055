#include "server/live_tickets.h"

namespace vandrel {

namespace {

// Tickets of matches that ended without a last poll stay behind; past this many the hints
// start again from nothing.
constexpr size_t kMostTickets = 1 << 18;

}  // namespace

bool LiveTickets::has(std::string_view ticket) {
    std::lock_guard<std::mutex> hold(lock_);
    return tickets_.count(std::string(ticket)) > 0;
}

void LiveTickets::note(std::string_view ticket, bool playingLive) {
    std::lock_guard<std::mutex> hold(lock_);
    if (!playingLive) {
        tickets_.erase(std::string(ticket));
        return;
    }
    if (tickets_.size() >= kMostTickets) tickets_.clear();
    tickets_.emplace(ticket);
}

}  // namespace vandrel
