/*
 * Draws from the system's preferred generator, which is why the algorithm handle is null.
 */
#include "platform/random_source.h"

#include <windows.h>
#include <bcrypt.h>

#include <stdexcept>

namespace vandrel {

uint32_t systemRandom32() {
    uint32_t value = 0;
    // Any status but zero throws.
    if (BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&value), sizeof value, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0)
        throw std::runtime_error("The system's random source failed");
    return value;
}

}  // namespace vandrel
