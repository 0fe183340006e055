/*
 * Keeps running totals of requests, latencies and database errors in maps behind one lock, and
 * turns them into Prometheus text on demand. The two count methods add to the maps from whichever
 * thread calls them; render reads the same maps under the same lock, then adds the gauges its
 * caller measured. Totals start empty with the object and only grow, so a scraper sees them fall
 * back only after a restart.
 */
#include "server/metrics.h"

#include <cstdio>

namespace vandrel {

namespace {

// Up to nine significant digits without trailing zeros, so the bucket bound 0.0005 prints as
// "0.0005" and 10 as "10"; the longest such text fits the 32 bytes.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

void header(std::string& out, const char* name, const char* type, const char* help) {
    out += "# HELP ";
    out += name;
    out += ' ';
    out += help;
    out += "\n# TYPE ";
    out += name;
    out += ' ';
    out += type;
    out += '\n';
}

// Position i labels both rooms[i] and players[i] of the census, so this order must match the
// census's, and render's two loops count to 4 to match it.
constexpr const char* kRoomStates[] = {"waiting", "playing", "finished", "closed"};

}  // namespace

void Metrics::countRequest(const std::string& verb, const std::string& outcome,
                           std::chrono::steady_clock::duration latency) {
    const double seconds = std::chrono::duration<double>(latency).count();
    std::lock_guard<std::mutex> hold(lock_);
    ++requests_[{verb, outcome}];
    Latency& l = latency_[verb];
    // Buckets are cumulative, as the histogram format wants: 0.003 s raises the 11 buckets from
    // 0.005 up to 10, while 12 s raises none and shows only in count.
    for (size_t i = 0; i < kLatencyBucketCount; ++i)
        if (seconds <= kLatencyBuckets[i]) ++l.buckets[i];
    ++l.count;
    l.sum += seconds;
}

void Metrics::countDatabaseError(const char* during) {
    std::lock_guard<std::mutex> hold(lock_);
    ++databaseErrors_[during];
}

std::string Metrics::render(const MetricsGauges& gauges) {
    std::string out;
    {
        std::lock_guard<std::mutex> hold(lock_);
        header(out, "vandrel_requests_total", "counter", "Requests answered, by verb and outcome.");
        // Verb and outcome go into the labels unescaped, so callers must pass words free of
        // quotes, backslashes and newlines.
        for (const auto& [key, count] : requests_)
            out += "vandrel_requests_total{verb=\"" + key.first + "\",outcome=\"" + key.second + "\"} " +
                   std::to_string(count) + "\n";
        header(out, "vandrel_request_duration_seconds", "histogram",
               "Time from a request's whole header to its written reply, by verb.");
        for (const auto& [verb, l] : latency_) {
            const std::string name = "vandrel_request_duration_seconds";
            for (size_t i = 0; i < kLatencyBucketCount; ++i)
                out += name + "_bucket{verb=\"" + verb + "\",le=\"" + number(kLatencyBuckets[i]) + "\"} " +
                       std::to_string(l.buckets[i]) + "\n";
            // The +Inf bucket has no slot of its own: each request falls under it, so it equals
            // count.
            out += name + "_bucket{verb=\"" + verb + "\",le=\"+Inf\"} " + std::to_string(l.count) + "\n";
            out += name + "_sum{verb=\"" + verb + "\"} " + number(l.sum) + "\n";
            out += name + "_count{verb=\"" + verb + "\"} " + std::to_string(l.count) + "\n";
        }
        header(out, "vandrel_database_errors_total", "counter",
               "Database work that failed: a request's (answered unavailable) or a health check's.");
        // Both series are printed even at zero, so a first error shows as a step from 0. An error
        // counted under another name would not appear until it is added here.
        for (const char* during : {"request", "check"}) {
            const auto found = databaseErrors_.find(during);
            out += std::string("vandrel_database_errors_total{during=\"") + during + "\"} " +
                   std::to_string(found == databaseErrors_.end() ? 0 : found->second) + "\n";
        }
    }
    header(out, "vandrel_database_up", "gauge", "1 when the database answers with this server's schema.");
    out += std::string("vandrel_database_up ") + (gauges.databaseUp ? "1" : "0") + "\n";
    // Without a census both families are left out, since zeros would read as an empty server.
    if (gauges.census) {
        header(out, "vandrel_rooms", "gauge", "Rooms in the database, by state.");
        for (size_t i = 0; i < 4; ++i)
            out += std::string("vandrel_rooms{state=\"") + kRoomStates[i] + "\"} " +
                   std::to_string(gauges.census->rooms[i]) + "\n";
        header(out, "vandrel_players", "gauge", "Players holding a seat, by the state of their room.");
        for (size_t i = 0; i < 4; ++i)
            out += std::string("vandrel_players{state=\"") + kRoomStates[i] + "\"} " +
                   std::to_string(gauges.census->players[i]) + "\n";
    }
    header(out, "vandrel_queue_depth", "gauge", "Requests waiting for a worker thread.");
    out += "vandrel_queue_depth " + std::to_string(gauges.queueDepth) + "\n";
    header(out, "vandrel_queue_limit", "gauge", "Requests that may wait before more are answered unavailable.");
    out += "vandrel_queue_limit " + std::to_string(gauges.queueLimit) + "\n";
    header(out, "vandrel_log_lines_dropped_total", "counter", "Log lines dropped because standard output lagged.");
    out += "vandrel_log_lines_dropped_total " + std::to_string(gauges.logLinesDropped) + "\n";
    return out;
}

}  // namespace vandrel
