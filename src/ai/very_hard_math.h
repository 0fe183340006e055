// The network's exp and tanh in plain single-precision operations of our own, so that every
// machine computes the same probabilities (libm implementations differ in their last bits),
// and so that a layer's 32 tanh evaluations vectorise.
#pragma once

#include <cmath>
#include <cstdint>
#include <bit>

namespace vandrel {

// e^y for 0 <= y <= 80: y = k ln 2 + r with k whole and |r| <= ln 2 / 2 (ln 2 split in two
// parts, the first with few enough bits that k times it is exact); a degree-6 polynomial for
// e^r (relative error below 2e-7), scaled by 2^k through the exponent bits.
inline float vhExpNonNegative(float y) {
    const int32_t k = int32_t(y * 1.44269504f + 0.5f);
    const float r = (y - float(k) * 0.693145752f) - float(k) * 1.42860677e-6f;
    const float p =
        1.0f + r * (1.0f + r * (0.5f + r * (0.166666672f + r * (0.0416666679f + r * (0.00833333377f + r * 0.00138888892f)))));
    return p * std::bit_cast<float>((k + 127) << 23);
}

// e^y for any y, limited to [-80, 80]. As in vhTanh below, the limit and the choice between e
// and 1 / e are made on the bits, with one division either way, so that a loop of these has
// no branch and vectorises.
inline float vhExp(float y) {
    const uint32_t bits = std::bit_cast<uint32_t>(y);
    const uint32_t magnitude = bits & 0x7fffffffu;
    constexpr uint32_t kEighty = 0x42a00000u;  // 80.0f
    const float e = vhExpNonNegative(std::bit_cast<float>(magnitude < kEighty ? magnitude : kEighty));
    // Exactly y < 0: the sign bit set on a number that is neither zero nor a NaN.
    const uint32_t negative = (bits >> 31) & uint32_t(magnitude - 1u < 0x7f800000u);
    // e / 1, which is e exactly, or with the operands swapped 1 / e.
    constexpr uint32_t kOne = 0x3f800000u;  // 1.0f
    const uint32_t eBits = std::bit_cast<uint32_t>(e);
    const uint32_t swap = (eBits ^ kOne) & (0u - negative);
    return std::bit_cast<float>(eBits ^ swap) / std::bit_cast<float>(kOne ^ swap);
}

// tanh(x) = 1 - 2 / (e^(2|x|) + 1) with the sign of x; |x| is limited to 9, where tanh is 1
// to single precision. The limit and the sign are taken on the bits, which keeps the loop
// over a layer's units free of branches.
inline float vhTanh(float x) {
    const uint32_t magnitude = std::bit_cast<uint32_t>(x) & 0x7fffffffu;
    constexpr uint32_t kNine = 0x41100000u;  // 9.0f
    const float a = std::bit_cast<float>(magnitude < kNine ? magnitude : kNine);
    const float t = 1.0f - 2.0f / (vhExpNonNegative(2.0f * a) + 1.0f);
    return std::bit_cast<float>(std::bit_cast<uint32_t>(t) | (std::bit_cast<uint32_t>(x) & 0x80000000u));
}

}  // namespace vandrel
