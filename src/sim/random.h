// The portable random rules: std::mt19937 is exactly specified by the standard,
// library distributions are not, so bounded integers and shuffles are our own.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace vandrel {

using Mt19937 = std::mt19937;

// lo + (x mod r) for the first draw x >= (2^32 - r) mod r, with r = hi - lo + 1.
inline int32_t uniformInt(Mt19937& rng, int32_t lo, int32_t hi) {
    const uint32_t r = uint32_t(hi) - uint32_t(lo) + 1u;
    if (r == 0) return int32_t(uint32_t(rng()));  // the whole 32-bit range: every draw fits
    const uint32_t t = (0u - r) % r;
    uint32_t x;
    do {
        x = uint32_t(rng());
    } while (x < t);
    return int32_t(uint32_t(lo) + x % r);
}

template <class T>
void shuffleList(Mt19937& rng, T* items, size_t count) {
    for (size_t i = count; i-- > 1;) {
        const size_t j = size_t(uniformInt(rng, 0, int32_t(i)));
        std::swap(items[i], items[j]);
    }
}

template <class T>
void shuffleList(Mt19937& rng, std::vector<T>& items) {
    shuffleList(rng, items.data(), items.size());
}

}  // namespace vandrel
