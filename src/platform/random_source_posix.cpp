/*
 * Draws from getrandom, which without flags may wait until the kernel's source is initialised.
 */
#include "platform/random_source.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

namespace vandrel {

uint32_t systemRandom32() {
    uint32_t value = 0;
    for (;;) {
        const ssize_t got = ::getrandom(&value, sizeof value, 0);
        if (got == ssize_t(sizeof value)) return value;
        // An interrupted or short read tries again.
        if (got < 0 && errno != EINTR) throw std::runtime_error("The system's random source failed");
    }
}

}  // namespace vandrel
