// Plain transcriptions of the bounded draw and the shuffle, with the two divisions of the
// rule as written, for tests that check the fast forms against them.
#pragma once

#include <cstdint>
#include <utility>

#include "sim/random.h"

namespace vandrel {

inline int32_t plainUniformInt(Mt19937& rng, int32_t lo, int32_t hi) {
    const uint32_t r = uint32_t(hi) - uint32_t(lo) + 1u;
    if (r == 0) return int32_t(uint32_t(rng()));
    const uint32_t t = (0u - r) % r;
    uint32_t x;
    do {
        x = uint32_t(rng());
    } while (x < t);
    return int32_t(uint32_t(lo) + x % r);
}

template <class T>
void plainShuffle(Mt19937& rng, T* items, int32_t count) {
    for (int32_t i = count - 1; i >= 1; --i) std::swap(items[i], items[plainUniformInt(rng, 0, i)]);
}

}  // namespace vandrel
