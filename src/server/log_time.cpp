/*
 * Formats the system clock's now as UTC text with milliseconds; gmtime_r fills a local tm, so
 * threads may call it at once.
 */
#include "server/log_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace vandrel {

std::string logTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const int millis = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    // tm_year 127 and tm_mon 0 are written as 2027-01.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

}  // namespace vandrel
