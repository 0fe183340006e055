/*
 * Draws random words from the kernel and spells identifiers from them, one byte of each word as
 * two hex digits.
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
        // A signal can interrupt the call (EINTR); that, or a short count, simply draws again.
        if (got < 0 && errno != EINTR) throw std::runtime_error("The system's random source failed");
    }
}

std::string makeRandomId() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    id.reserve(32);
    for (int step = 0; step < 16; ++step) {
        const uint32_t value = systemRandom32();
        id += kDigits[(value >> 28) & 0xf];
        id += kDigits[(value >> 24) & 0xf];
    }
    return id;
}

}  // namespace vandrel
