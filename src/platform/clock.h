#pragma once

#include <cstdint>

namespace vandrel {

// Milliseconds of a monotonic clock (arbitrary origin, never goes back).
int64_t monotonicMilliseconds();

}  // namespace vandrel
