/*
 * Reads the steady clock, which system time changes do not move, in whole milliseconds.
 */
#include "platform/clock.h"

#include <chrono>

namespace vandrel {

int64_t monotonicMilliseconds() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

}  // namespace vandrel
