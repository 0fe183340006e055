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

// The positions of a large field sorted into buckets of 97 x 97 units, so that a spacing
// test looks only at the candidate's bucket and its eight neighbours: a position closer
// than 97 units differs by at most 96 units on each axis. Positions 97 apart put at most
// three into one bucket. A bucket has four (x, y) slots of 16 bits, so one vector step
// tests it; unused slots hold a point far outside the field. Should a bucket ever
// overflow, the grid gives up and every position is tested.
class SpacingGrid {
public:
    SpacingGrid(const Positions& p, int32_t xLow, int32_t yLow, int32_t width, int32_t height)
        : xLow_(xLow),
          yLow_(yLow),
          cols_(std::clamp(width / kPlanetSpacing + 1, 1, kMaxCols - 2)),
          rows_(std::clamp(height / kPlanetSpacing + 1, 1, kMaxRows - 2)),
          stride_(cols_ + 2) {
        const size_t buckets = size_t(stride_ * (rows_ + 2));
        std::fill_n(slots_.begin(), buckets, Slots{kFar, kFar, kFar, kFar, kFar, kFar, kFar, kFar});
        std::fill_n(ids_.begin(), buckets, Ids{-1, -1, -1, -1});
        for (int32_t k = 0; k < p.count && !overflowed_; ++k) insert(k, p.at[size_t(k)]);
    }

    // Moves position k to c when c keeps the spacing to every other position.
    bool tryMove(Positions& p, int32_t k, CellPosition c) {
        if (overflowed_) {
            if (!p.clearOfOthers(k, c.x, c.y)) return false;
            p.at[size_t(k)] = c;
            return true;
        }
        const int32_t from = bucketOfPosition_[size_t(k)];
        const int32_t slot = slotOfPosition_[size_t(k)];
        const int32_t to = bucketOf(c);
        setSlot(from, slot, kFar, kFar);
        if (!clearAround(c, to)) {
            setSlot(from, slot, int16_t(p.at[size_t(k)].x), int16_t(p.at[size_t(k)].y));
            return false;
        }
        p.at[size_t(k)] = c;
        if (to == from) {
            setSlot(from, slot, int16_t(c.x), int16_t(c.y));
        } else {
            ids_[size_t(from)][size_t(slot)] = -1;
            insert(k, c, to);
        }
        return true;
    }

private:
    static constexpr int32_t kMaxCols = 48;
    static constexpr int32_t kMaxRows = 16;
    static constexpr int32_t kBucketSlots = 4;
    // Far enough that no square distance to it falls below the spacing, near enough that
    // every difference to a point of the field fits in 16 bits.
    static constexpr int16_t kFar = -20000;
    using Slots = std::array<int16_t, 2 * kBucketSlots>;  // x0, y0, x1, y1, ...
    using Ids = std::array<int16_t, kBucketSlots>;

    // Buckets are numbered with a border of empty ones around the field.
    int32_t bucketOf(CellPosition c) const {
        const int32_t column = std::clamp((c.x - xLow_) / kPlanetSpacing, 0, cols_ - 1);
        const int32_t row = std::clamp((c.y - yLow_) / kPlanetSpacing, 0, rows_ - 1);
        return (row + 1) * stride_ + column + 1;
    }

    void setSlot(int32_t bucket, int32_t slot, int16_t x, int16_t y) {
        slots_[size_t(bucket)][size_t(2 * slot)] = x;
        slots_[size_t(bucket)][size_t(2 * slot + 1)] = y;
    }

    void insert(int32_t k, CellPosition c) { insert(k, c, bucketOf(c)); }

    void insert(int32_t k, CellPosition c, int32_t bucket) {
        Ids& ids = ids_[size_t(bucket)];
        for (int32_t slot = 0; slot < kBucketSlots; ++slot) {
            if (ids[size_t(slot)] >= 0) continue;
            ids[size_t(slot)] = int16_t(k);
            setSlot(bucket, slot, int16_t(c.x), int16_t(c.y));
            bucketOfPosition_[size_t(k)] = int16_t(bucket);
            slotOfPosition_[size_t(k)] = int8_t(slot);
            return;
        }
        overflowed_ = true;
    }

    // Whether c, in bucket centre, keeps the spacing to every position in the grid.
    bool clearAround(CellPosition c, int32_t centre) const {
#if defined(__SSE2__) || defined(_M_X64)
        const int16_t x = int16_t(c.x), y = int16_t(c.y);
        const __m128i candidate = _mm_set_epi16(y, x, y, x, y, x, y, x);
        const __m128i spacing = _mm_set1_epi32(kSpacingSquared);
        auto closeIn = [&](int32_t bucket) {
            const __m128i slots =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(slots_[size_t(bucket)].data()));
            const __m128i d = _mm_sub_epi16(candidate, slots);
            return _mm_cmplt_epi32(_mm_madd_epi16(d, d), spacing);
        };
        __m128i close = _mm_setzero_si128();
        for (int32_t row : {centre - stride_, centre, centre + stride_}) {
            const __m128i inRow = _mm_or_si128(_mm_or_si128(closeIn(row - 1), closeIn(row)), closeIn(row + 1));
            close = _mm_or_si128(close, inRow);
        }
        return _mm_movemask_epi8(close) == 0;
#else
        bool close = false;
        for (int32_t row : {centre - stride_, centre, centre + stride_}) {
            for (int32_t bucket = row - 1; bucket <= row + 1; ++bucket) {
                const Slots& slots = slots_[size_t(bucket)];
                for (size_t i = 0; i < slots.size(); i += 2) {
                    const int32_t dx = c.x - slots[i];
                    const int32_t dy = c.y - slots[i + 1];
                    close |= dx * dx + dy * dy < kSpacingSquared;
                }
            }
        }
        return !close;
#endif
    }

    int32_t xLow_, yLow_, cols_, rows_, stride_;
    bool overflowed_ = false;
    std::array<Slots, kMaxCols * kMaxRows> slots_;
    std::array<Ids, kMaxCols * kMaxRows> ids_;
    std::array<int16_t, kMaxGridCells> bucketOfPosition_;
    std::array<int8_t, kMaxGridCells> slotOfPosition_;
};

}  // namespace vandrel
