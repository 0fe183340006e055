// A fine bitmap of the area already taken, for rejecting a label position at once when it
// surely overlaps something: a cell is set only when it lies wholly inside an obstacle, so a
// box that wholly contains a set cell overlaps that obstacle by a positive area. Anything
// less certain is left to the exact tests. Margins keep rounding from ever making it claim
// an overlap the exact tests would not find.
#pragma once

#include <raylib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vandrel {

// Far more than the rounding of any sum or product of canvas-sized coordinates.
inline constexpr float kCoverMargin = 0.01f;

// Bits first..end-1 of one word, 0 <= first < end <= 64.
inline uint64_t coverBits(int32_t first, int32_t end) {
    uint64_t high = end >= 64 ? ~0ull : (1ull << end) - 1;
    return high & ~((1ull << first) - 1);
}

class CoverageMask {
public:
    CoverageMask(Rectangle area, float cellSize);

    // Marks the cells wholly inside the box, or inside the disc.
    void coverBox(float left, float top, float right, float bottom);
    void coverDisc(Vector2 centre, float radius);

    // Whether some marked cell lies wholly inside the box.
    bool surelyOverlaps(float left, float top, float right, float bottom) const;

private:
    // Cells wholly inside [from, to] along one axis: first and one past the last. Cell c
    // spans [origin + c * size, origin + (c + 1) * size].
    void cellsWithin(float from, float to, float origin, int32_t count, int32_t& first, int32_t& end) const {
        float a = (from - origin) * inverseCell_, b = (to - origin) * inverseCell_;
        int32_t lo = floorOf(a);
        if (float(lo) < a) ++lo;  // the first cell starting at or after `from`
        int32_t hi = floorOf(b);  // one past the last cell ending at or before `to`
        first = lo < 0 ? 0 : lo;
        end = hi > count ? count : hi;
    }
    static int32_t floorOf(float v) {
        int32_t i = int32_t(v);
        return float(i) > v ? i - 1 : i;
    }
    void setRow(int32_t row, int32_t first, int32_t end);

    float originX_, originY_, cell_, inverseCell_;
    int32_t columns_, rows_, words_;
    std::vector<uint64_t> bits_;
};

inline bool CoverageMask::surelyOverlaps(float left, float top, float right, float bottom) const {
    int32_t c0, c1, r0, r1;
    cellsWithin(left + kCoverMargin, right - kCoverMargin, originX_, columns_, c0, c1);
    if (c0 >= c1) return false;
    cellsWithin(top + kCoverMargin, bottom - kCoverMargin, originY_, rows_, r0, r1);
    if (r0 >= r1) return false;
    // A few rows suffice: any set cell inside the box proves the overlap. Label boxes are
    // narrow, so their cells fit into at most two words of a row.
    int32_t w0 = c0 / 64, w1 = (c1 - 1) / 64;
    uint64_t first = coverBits(c0 - w0 * 64, c1 - w0 * 64 < 64 ? c1 - w0 * 64 : 64);
    uint64_t second = w1 > w0 ? coverBits(0, c1 - w1 * 64 < 64 ? c1 - w1 * 64 : 64) : 0;
    const uint64_t* base = bits_.data() + size_t(w0);
    auto rowHits = [&](int32_t r) {
        const uint64_t* words = base + size_t(r) * size_t(words_);
        return (words[0] & first) || (second && (words[1] & second));
    };
    return rowHits((r0 + r1) / 2) || rowHits(r0) || rowHits(r1 - 1);
}

}  // namespace vandrel
