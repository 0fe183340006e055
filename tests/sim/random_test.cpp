// The bounded draw's remainder by multiplication against the plain division, and uniformInt
// and shuffleList against a plain transcription of their rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "plain_random.h"
#include "sim/random.h"

namespace vandrel {
namespace {

void expectRemaindersOf(uint32_t r, Mt19937& rng) {
    const uint64_t m = remainderMultiplier(r);
    if (r <= kTabledRanges) {
        ASSERT_EQ(kRemainderMultipliers[r], m) << r;
    }
    std::vector<uint32_t> xs = {0u, 1u, r - 1u, r, r + 1u, 0x7fffffffu, 0x80000000u, 0xfffffffeu, 0xffffffffu};
    // The last multiples of r below 2^32 and their neighbours, where rounding would show.
    const uint32_t top = 0xffffffffu - 0xffffffffu % r;
    for (uint32_t back : {0u, 1u, 2u, 3u}) {
        if (top >= back * r) {
            const uint32_t multiple = top - back * r;
            xs.insert(xs.end(), {multiple - 1u, multiple, multiple + 1u});
        }
    }
    for (int i = 0; i < 64; ++i) xs.push_back(uint32_t(rng()));
    for (uint32_t x : xs) ASSERT_EQ(remainderBy(x, r, m), x % r) << x << " mod " << r;
}

TEST(Random, RemainderByMultiplicationIsExact) {
    Mt19937 rng(7);
    for (uint32_t r = 1; r <= 5000; ++r) expectRemaindersOf(r, rng);
    for (uint32_t r : {65535u, 65536u, 65537u, 1000003u, 0x7fffffffu, 0x80000000u, 0x80000001u,
                       0xfffffffeu, 0xffffffffu})
        expectRemaindersOf(r, rng);
    for (int i = 0; i < 2000; ++i) expectRemaindersOf(uint32_t(rng()) | 1u, rng);
}

TEST(Random, UniformIntAndShuffleFollowThePlainRule) {
    struct Range {
        int32_t lo, hi;
    };
    // Small and large ranges, the edge of the tabled ones, ranges whose threshold rejects
    // a large share of the draws, and the whole 32-bit range.
    const Range ranges[] = {{0, 0},          {0, 1},       {-5, 79},           {76, 160},
                            {0, 255},        {0, 256},     {-5, 3235},         {1, 0x40000000},
                            {0, 0x7fffffff}, {-3, 0x7fffffff}, {INT32_MIN, INT32_MAX}};
    Mt19937 fast(2024), plain(2024);
    for (int round = 0; round < 5000; ++round)
        for (const Range& r : ranges) ASSERT_EQ(uniformInt(fast, r.lo, r.hi), plainUniformInt(plain, r.lo, r.hi));
    EXPECT_TRUE(fast == plain);

    std::vector<int32_t> shuffled(300), expected(300);
    std::iota(shuffled.begin(), shuffled.end(), 0);
    std::iota(expected.begin(), expected.end(), 0);
    shuffleList(fast, shuffled);
    plainShuffle(plain, expected.data(), int32_t(expected.size()));
    EXPECT_EQ(shuffled, expected);
    EXPECT_TRUE(fast == plain);
}

}  // namespace
}  // namespace vandrel
