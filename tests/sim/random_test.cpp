// The engine against the standard library's, the bounded draw's remainder by multiplication
// against the plain division, and uniformInt and shuffleList against a plain transcription
// of their rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "plain_random.h"
#include "sim/random.h"

namespace vandrel {
namespace {

// Seeds at the edges of the 32-bit range, the library's default and a spread of others;
// runs across many renewals of the 624 words, so every word of a renewal and the boundaries
// between its parts are read.
TEST(Random, EngineGivesTheStandardEnginesNumbers) {
    std::vector<uint32_t> seeds = {0u, 1u, 2u, 5489u, 12345u, 0x7fffffffu, 0x80000000u, 0xfffffffeu, 0xffffffffu};
    std::mt19937 seedSource(99);
    for (int i = 0; i < 200; ++i) seeds.push_back(uint32_t(seedSource()));
    for (uint32_t seed : seeds) {
        Mt19937 fast(seed);
        std::mt19937 plain(seed);
        const int draws = seed == 12345u ? 200000 : 624 * 5 + 7;
        for (int i = 0; i < draws; ++i) ASSERT_EQ(fast(), uint32_t(plain())) << "seed " << seed << " draw " << i;
    }
    Mt19937 byDefault;
    std::mt19937 plainDefault;
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(byDefault(), uint32_t(plainDefault())) << i;
}

// Copies, re-seeding, skipping ahead and equality, wherever the engine stands in its block:
// fresh, just after a renewal, in the middle and at its very end.
TEST(Random, EngineCopiesSkipsAndComparesLikeTheStandardEngine) {
    for (unsigned long long offset : {0ull, 1ull, 311ull, 623ull, 624ull, 625ull, 1247ull, 1248ull, 5000ull}) {
        Mt19937 fast(77);
        std::mt19937 plain(77);
        for (unsigned long long i = 0; i < offset; ++i) fast();
        plain.discard(offset);

        Mt19937 copy = fast;
        EXPECT_TRUE(copy == fast) << offset;
        Mt19937 skipped(77);
        skipped.discard(offset);
        EXPECT_TRUE(skipped == fast) << offset;
        for (unsigned long long jump : {0ull, 1ull, 623ull, 624ull, 2000ull}) {
            Mt19937 ahead = fast;
            std::mt19937 plainAhead = plain;
            ahead.discard(jump);
            plainAhead.discard(jump);
            for (int i = 0; i < 700; ++i) ASSERT_EQ(ahead(), uint32_t(plainAhead())) << offset << " + " << jump;
        }
        for (int i = 0; i < 1300; ++i) ASSERT_EQ(copy(), uint32_t(plain())) << offset << " " << i;
        EXPECT_FALSE(copy == fast) << offset;
        fast.discard(1300);
        EXPECT_TRUE(copy == fast) << offset;
        fast();
        EXPECT_FALSE(copy == fast) << offset;

        copy.seed(31);
        std::mt19937 reseeded(31);
        for (int i = 0; i < 700; ++i) ASSERT_EQ(copy(), uint32_t(reseeded())) << offset;
    }
    EXPECT_FALSE(Mt19937(1) == Mt19937(2));
    EXPECT_TRUE(Mt19937(5489u) == Mt19937());
}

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
