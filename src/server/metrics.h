// The program's counters in the Prometheus text format (GET /metrics): requests by verb and
// outcome, their latency, database errors; the gauges read at the moment of the scrape are
// given to render.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/store.h"

namespace vandrel {

// Upper bounds of the latency buckets, in seconds.
inline constexpr double kLatencyBuckets[] = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                             0.1,    0.25,  0.5,    1,     2.5,  5,     10};
inline constexpr size_t kLatencyBucketCount = sizeof kLatencyBuckets / sizeof kLatencyBuckets[0];

struct MetricsGauges {
    bool databaseUp = false;
    std::optional<RoomCensus> census;  // none when the database did not answer
    size_t queueDepth = 0, queueLimit = 0;
    uint64_t logLinesDropped = 0;
};

class Metrics {
public:
    void countRequest(const std::string& verb, const std::string& outcome, std::chrono::steady_clock::duration latency);
    void countDatabaseError(const char* during);
    std::string render(const MetricsGauges& gauges);

private:
    struct Latency {
        uint64_t buckets[kLatencyBucketCount] = {};
        uint64_t count = 0;
        double sum = 0;
    };
    std::mutex lock_;
    std::map<std::pair<std::string, std::string>, uint64_t> requests_;
    std::map<std::string, Latency> latency_;
    std::map<std::string, uint64_t> databaseErrors_;
};

}  // namespace vandrel
