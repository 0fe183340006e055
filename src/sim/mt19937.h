// The 32-bit Mersenne Twister with the standard seeding and tempered outputs: the same
// numbers as std::mt19937 for every seed, drawn more cheaply. The library's engine keeps its
// 624 words in 64-bit slots, branches on each word's lowest bit as it renews them and tempers
// one output per call. This one renews all 624 words without branches, four at a time, and
// tempers the whole block at once, so a draw is one load from a buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace vandrel {

class MersenneTwister32 {
public:
    using result_type = uint32_t;
    static constexpr uint32_t default_seed = 5489u;

    MersenneTwister32() { seed(default_seed); }
    explicit MersenneTwister32(uint32_t value) { seed(value); }

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 0xffffffffu; }

    void seed(uint32_t value) {
        words_[0] = value;
        for (uint32_t i = 1; i < kWords; ++i)
            words_[i] = 1812433253u * (words_[i - 1] ^ (words_[i - 1] >> 30)) + i;
        next_ = kWords;
    }

    result_type operator()() {
        if (next_ >= kWords) [[unlikely]] refill();
        return outputs_[next_++];
    }

    void discard(unsigned long long count) {
        while (count > 0) {
            if (next_ >= kWords) refill();
            const size_t step = count < kWords - next_ ? size_t(count) : kWords - next_;
            next_ += step;
            count -= step;
        }
    }

    // Equal engines give the same outputs from here on. The outputs buffer follows from the
    // words, so it is not compared.
    friend bool operator==(const MersenneTwister32& a, const MersenneTwister32& b) {
        return a.next_ == b.next_ && a.words_ == b.words_;
    }

private:
    static constexpr uint32_t kWords = 624;
    static constexpr uint32_t kShift = 397;
    static constexpr uint32_t kMatrix = 0x9908b0dfu;
    static constexpr uint32_t kUpper = 0x80000000u;
    static constexpr uint32_t kLower = 0x7fffffffu;

    static uint32_t renewed(uint32_t word, uint32_t nextWord, uint32_t shifted) {
        const uint32_t y = (word & kUpper) | (nextWord & kLower);
        return shifted ^ (y >> 1) ^ ((0u - (nextWord & 1u)) & kMatrix);
    }

    static uint32_t tempered(uint32_t y) {
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        return y ^ (y >> 18);
    }

#if defined(__SSE2__) || defined(_M_X64)
    static __m128i load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

    // Words k .. k + 3 renewed from the words after them and the ones kShift further on.
    void renewFour(size_t k, size_t shifted) {
        const __m128i word = load(&words_[k]);
        const __m128i nextWord = load(&words_[k + 1]);
        const __m128i y = _mm_or_si128(_mm_and_si128(word, _mm_set1_epi32(int32_t(kUpper))),
                                       _mm_and_si128(nextWord, _mm_set1_epi32(int32_t(kLower))));
        const __m128i odd = _mm_srai_epi32(_mm_slli_epi32(nextWord, 31), 31);
        const __m128i matrix = _mm_and_si128(odd, _mm_set1_epi32(int32_t(kMatrix)));
        store(&words_[k], _mm_xor_si128(_mm_xor_si128(load(&words_[shifted]), _mm_srli_epi32(y, 1)), matrix));
    }

    void temperFour(size_t k) {
        __m128i y = load(&words_[k]);
        y = _mm_xor_si128(y, _mm_srli_epi32(y, 11));
        y = _mm_xor_si128(y, _mm_and_si128(_mm_slli_epi32(y, 7), _mm_set1_epi32(int32_t(0x9d2c5680u))));
        y = _mm_xor_si128(y, _mm_and_si128(_mm_slli_epi32(y, 15), _mm_set1_epi32(int32_t(0xefc60000u))));
        store(&outputs_[k], _mm_xor_si128(y, _mm_srli_epi32(y, 18)));
    }
#endif

    // Renews all words and tempers them into the outputs. Word k reads words k + 1 and
    // k + 397 (modulo 624); the words before 227 read words not yet renewed, the later ones
    // words below them that are, so each run of four lies on one side of that boundary.
    [[gnu::noinline]] void refill() {
        constexpr size_t kSplit = kWords - kShift;  // 227
        size_t k = 0;
#if defined(__SSE2__) || defined(_M_X64)
        for (; k + 4 <= kSplit; k += 4) renewFour(k, k + kShift);
#endif
        for (; k < kSplit; ++k) words_[k] = renewed(words_[k], words_[k + 1], words_[k + kShift]);
#if defined(__SSE2__) || defined(_M_X64)
        // The run at k reads words k + 1 .. k + 4, the last of which must not be word 623's
        // successor (word 0, already renewed).
        for (; k + 4 < kWords; k += 4) renewFour(k, k - kSplit);
#endif
        for (; k + 1 < kWords; ++k) words_[k] = renewed(words_[k], words_[k + 1], words_[k - kSplit]);
        words_[kWords - 1] = renewed(words_[kWords - 1], words_[0], words_[kShift - 1]);

        size_t t = 0;
#if defined(__SSE2__) || defined(_M_X64)
        for (; t + 4 <= kWords; t += 4) temperFour(t);
#endif
        for (; t < kWords; ++t) outputs_[t] = tempered(words_[t]);
        next_ = 0;
    }

    std::array<uint32_t, kWords> words_;
    std::array<uint32_t, kWords> outputs_;
    size_t next_;
};

}  // namespace vandrel
