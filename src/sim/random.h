// The portable random rules: MT19937 is exactly specified (our engine gives std::mt19937's
// numbers), library distributions are not, so bounded integers and shuffles are our own.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "sim/mt19937.h"

namespace vandrel {

using Mt19937 = MersenneTwister32;

// x mod r by multiplication: with m = ceil(2^64 / r), x mod r = ((m * x) mod 2^64) * r / 2^64
// for every 32-bit x and every r from 1 to 2^32 - 1 (the remainder by direct computation of
// Lemire, Kaser and Kurz). A division costs several times as much.
constexpr uint64_t remainderMultiplier(uint32_t r) { return ~uint64_t(0) / r + 1; }

inline uint32_t remainderBy(uint32_t x, uint32_t r, uint64_t multiplier) {
    const uint64_t fraction = multiplier * x;
    return uint32_t((static_cast<unsigned __int128>(fraction) * r) >> 64);
}

// The multipliers of the small ranges that most draws use, so that they need no division.
inline constexpr uint32_t kTabledRanges = 256;
inline constexpr std::array<uint64_t, kTabledRanges + 1> kRemainderMultipliers = [] {
    std::array<uint64_t, kTabledRanges + 1> m{};
    for (uint32_t r = 1; r <= kTabledRanges; ++r) m[r] = remainderMultiplier(r);
    return m;
}();

// The first draw x >= (2^32 - r) mod r. That threshold is below r, so a draw of at least r
// always passes and the threshold, a division, is only worked out for the rare small draw.
inline uint32_t acceptedDraw(Mt19937& rng, uint32_t r) {
    uint32_t x = uint32_t(rng());
    if (x < r) [[unlikely]] {
        const uint32_t t = (0u - r) % r;
        while (x < t) x = uint32_t(rng());
    }
    return x;
}

// uniformInt (below) for one range of fewer than 2^32 values, drawn from many times: its
// multiplier is worked out once.
class UniformRange {
public:
    constexpr UniformRange(int32_t lo, int32_t hi)
        : lo_(uint32_t(lo)), r_(uint32_t(hi) - uint32_t(lo) + 1u), multiplier_(remainderMultiplier(r_)) {}
    constexpr UniformRange(int32_t lo, uint32_t r, uint64_t multiplier)
        : lo_(uint32_t(lo)), r_(r), multiplier_(multiplier) {}

    int32_t operator()(Mt19937& rng) const {
        return int32_t(lo_ + remainderBy(acceptedDraw(rng, r_), r_, multiplier_));
    }

private:
    uint32_t lo_, r_;
    uint64_t multiplier_;
};

// lo + (x mod r) for the first draw x >= (2^32 - r) mod r, with r = hi - lo + 1.
inline int32_t uniformInt(Mt19937& rng, int32_t lo, int32_t hi) {
    const uint32_t r = uint32_t(hi) - uint32_t(lo) + 1u;
    if (r == 0) return int32_t(uint32_t(rng()));  // the whole 32-bit range: every draw fits
    if (r <= kTabledRanges) return UniformRange(lo, r, kRemainderMultipliers[r])(rng);
    return int32_t(uint32_t(lo) + acceptedDraw(rng, r) % r);  // one division, not two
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
