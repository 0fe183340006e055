/*
 * Builds an id from system draws; a draw that throws leaves no partial id.
 */
#include "platform/random_source.h"

namespace vandrel {

std::string makeRandomId() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string id;
    id.reserve(32);
    for (int step = 0; step < 16; ++step) {
        const uint32_t value = systemRandom32();
        // A draw of 0xa7000000 adds "a7".
        id += kDigits[(value >> 28) & 0xf];
        id += kDigits[(value >> 24) & 0xf];
    }
    return id;
}

}  // namespace vandrel
