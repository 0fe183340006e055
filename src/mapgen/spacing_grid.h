// The positions of a galaxy being laid out and the fast spacing test of large fields.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "mapgen/generator.h"

namespace vandrel {

inline constexpr int32_t kSpacingSquared = kPlanetSpacing * kPlanetSpacing;

// Positions of the galaxy being laid out.
struct Positions {
    std::array<CellPosition, kMaxGridCells> at;
    int32_t count = 0;

    void add(CellPosition p) { at[size_t(count++)] = p; }

    // Whether (nx, ny) keeps the spacing to every position but k.
    bool clearOfOthers(int32_t k, int32_t nx, int32_t ny) const {
        for (int32_t j = 0; j < count; ++j) {
            if (j == k) continue;
            const int32_t dx = nx - at[size_t(j)].x;
            const int32_t dy = ny - at[size_t(j)].y;
            if (dx * dx + dy * dy < kSpacingSquared) return false;
        }
        return true;
    }
};

// The positions of a large field, [-5, width - 5] x [76, height + 76], sorted into square
// buckets of 64 units. Two positions in one bucket differ by at most 63 on each axis and so
// lie closer than 97: once the field is spaced, a bucket holds at most one position, kept as
// an (x, y) pair of 16 bits. Any position closer than 97 to a point lies within 96 of it on
// each axis, which in buckets of 64 is one of four consecutive columns and rows, chosen by
// the half of its bucket the point lies in; so one spacing test is a window of four rows of
// four buckets, each row one vector step. Empty buckets hold a point far outside the field.
// Should two positions ever share a bucket (a field not spaced to begin with), the grid
// gives up and every position is tested.
class SpacingGrid {
public:
    SpacingGrid(const Positions& p, int32_t width, int32_t height)
        : overflowed_(width / kBucket + 1 > kMaxCols || height / kBucket + 1 > kMaxRows) {
        const int32_t rows = std::min(height / kBucket + 1, kMaxRows) + 2 * kBorder;
        std::fill_n(buckets_.begin(), size_t(kStride * rows), kEmpty);
        for (int32_t k = 0; k < p.count && !overflowed_; ++k) {
            const int32_t b = bucketOf(p.at[size_t(k)]);
            overflowed_ = buckets_[size_t(b)] != kEmpty;
            buckets_[size_t(b)] = pack(p.at[size_t(k)]);
            bucketOfPosition_[size_t(k)] = int16_t(b);
        }
    }

    // Whether every position found a bucket of its own; if not, each test looks at all.
    bool holdsAll() const { return !overflowed_; }

    // Moves position k to c when c keeps the spacing to every other position.
    bool tryMove(Positions& p, int32_t k, CellPosition c) {
        if (overflowed_) {
            if (!p.clearOfOthers(k, c.x, c.y)) return false;
            p.at[size_t(k)] = c;
            return true;
        }
        // The window starts two buckets back in the lower half of c's bucket, one in the
        // upper half; the border makes up the two.
        const int32_t window = bucketAt(c.x - kXLow + kBucket / 2, c.y - kYLow + kBucket / 2);
        // k's own bucket, when it lies in the window, holds the one position the test must
        // pass over. The test does not empty it first: a read of a whole row cannot take its
        // value from a narrower write still in flight, and would wait for it.
        const int32_t from = bucketOfPosition_[size_t(k)];
        const uint32_t offset = std::min(uint32_t(from - window), uint32_t(kWindowBits.size() - 1));
        if (!clearAround(c, window, kWindowBits[offset])) return false;
        const int32_t to = bucketOf(c);
        buckets_[size_t(from)] = kEmpty;
        buckets_[size_t(to)] = pack(c);
        bucketOfPosition_[size_t(k)] = int16_t(to);
        p.at[size_t(k)] = c;
        return true;
    }

private:
    // The field's top left corner.
    static constexpr int32_t kXLow = -5;
    static constexpr int32_t kYLow = 76;
    static constexpr int32_t kBucket = 64;  // a power of two, at most 97 / sqrt(2) + 1
    static constexpr int32_t kBorder = 2;   // empty buckets around the field
    static constexpr int32_t kMaxCols = 3240 / kBucket + 1;  // the widest field
    static constexpr int32_t kMaxRows = 968 / kBucket + 1;   // the highest field
    // Every field is laid out with the widest field's row length, so that the rows of a
    // window lie at fixed distances.
    static constexpr int32_t kStride = kMaxCols + 2 * kBorder;
    // (kFar, kFar): far enough that no square distance to it falls below the spacing, near
    // enough that every difference to a point of the field fits in 16 bits.
    static constexpr int16_t kFar = -20000;
    static constexpr uint32_t kEmpty = uint32_t(uint16_t(kFar)) * 0x10001u;

    static uint32_t pack(CellPosition c) { return uint32_t(uint16_t(c.x)) | uint32_t(uint16_t(c.y)) << 16; }

    // Every position lies inside the field, so the offsets are never negative.
    int32_t bucketAt(int32_t dx, int32_t dy) const {
        return int32_t(uint32_t(dy) / kBucket) * kStride + int32_t(uint32_t(dx) / kBucket);
    }
    int32_t bucketOf(CellPosition c) const {
        return bucketAt(c.x - kXLow, c.y - kYLow) + kBorder * kStride + kBorder;
    }

    // Whether c keeps the spacing to every position in the window but the one at selfBit.
    bool clearAround(CellPosition c, int32_t window, uint32_t selfBit) const {
        const uint32_t* first = buckets_.data() + window;
#if defined(__SSE2__) || defined(_M_X64)
        const __m128i candidate = _mm_set1_epi32(int32_t(pack(c)));
        const __m128i closest = _mm_set1_epi32(kSpacingSquared - 1);
        auto farIn = [&](int32_t row) {
            const __m128i slots = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + row * kStride));
            const __m128i d = _mm_sub_epi16(candidate, slots);
            return _mm_cmpgt_epi32(_mm_madd_epi16(d, d), closest);
        };
        const __m128i rows01 = _mm_packs_epi32(farIn(0), farIn(1));
        const __m128i rows23 = _mm_packs_epi32(farIn(2), farIn(3));
        // One bit per bucket, row by row.
        const uint32_t far = uint32_t(_mm_movemask_epi8(_mm_packs_epi16(rows01, rows23)));
        return (far | selfBit) == 0xffffu;
#else
        for (int32_t row = 0; row < 4; ++row) {
            for (int32_t i = 0; i < 4; ++i) {
                const uint32_t slot = first[row * kStride + i];
                const int32_t dx = c.x - int16_t(uint16_t(slot));
                const int32_t dy = c.y - int16_t(uint16_t(slot >> 16));
                const bool self = (selfBit >> (4 * row + i)) & 1u;
                if (!self && dx * dx + dy * dy < kSpacingSquared) return false;
            }
        }
        return true;
#endif
    }

    // For a bucket's offset from the window's first: its bit in the window, or none. Any
    // offset past the window's last bucket is read as the final entry.
    static constexpr std::array<uint16_t, 3 * kStride + 5> kWindowBits = [] {
        std::array<uint16_t, 3 * kStride + 5> bits{};
        for (int32_t row = 0; row < 4; ++row)
            for (int32_t column = 0; column < 4; ++column)
                bits[size_t(row * kStride + column)] = uint16_t(1u << (4 * row + column));
        return bits;
    }();

    bool overflowed_;
    std::array<uint32_t, kStride * (kMaxRows + 2 * kBorder)> buckets_;
    std::array<int16_t, kMaxGridCells> bucketOfPosition_;
};

}  // namespace vandrel
