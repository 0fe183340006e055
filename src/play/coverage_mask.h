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

    // The cells wholly inside [from, to] along x (columns) or y (rows), cells first..end-1.
    // They are not limited to the mask, so a box moved by whole cells moves its span by as
    // many.
    struct Span {
        int32_t first = 0, end = 0;
        Span moved(int32_t cells) const { return {first + cells, end + cells}; }
    };
    Span columnSpan(float left, float right) const { return spanWithin(left, right, originX_); }
    Span rowSpan(float top, float bottom) const { return spanWithin(top, bottom, originY_); }

    // Whether a marked cell lies in the rows and columns of a box. A few rows suffice (any
    // set cell proves the overlap): the middle one and the first and last; of a wide box
    // only the columns in its first two words (stacks) or its first 64 (levels). What a box shares
    // with its neighbours is worked out once: the columns of a stack of boxes above each
    // other, the rows of a level of boxes beside each other.
    struct Stack {
        int32_t word = 0;
        uint64_t first = 0, second = 0;  // first is 0 when no column lies inside the mask
    };
    Stack stack(Span columns) const;
    bool hits(const Stack& stack, Span rows) const;

    static constexpr int32_t kLevelWords = 8;
    struct Level {
        int32_t firstColumn = 0, endColumn = 0;  // the columns held, a multiple of 64 apart at most
        uint64_t words[kLevelWords + 1] = {};    // the probed rows merged; the last word stays 0
    };
    // `reach` is the columns the level's boxes can cover.
    Level level(Span rows, Span reach) const;
    bool hits(const Level& level, Span columns) const;

private:
    Span spanWithin(float from, float to, float origin) const {
        // Cell c spans [origin + c * size, origin + (c + 1) * size].
        float a = (from + kCoverMargin - origin) * inverseCell_, b = (to - kCoverMargin - origin) * inverseCell_;
        int32_t lo = floorOf(a);
        if (float(lo) < a) ++lo;  // the first cell starting at or after `from`
        return {lo, floorOf(b)};  // and one past the last cell ending at or before `to`
    }
    static int32_t floorOf(float v) {
        int32_t i = int32_t(v);
        return float(i) > v ? i - 1 : i;
    }
    static Span limited(Span s, int32_t count) { return {s.first < 0 ? 0 : s.first, s.end > count ? count : s.end}; }
    const uint64_t* row(int32_t r) const { return bits_.data() + size_t(r) * size_t(words_); }
    void setRow(int32_t row, int32_t first, int32_t end);

    float originX_, originY_, cell_, inverseCell_;
    int32_t columns_, rows_, words_;
    std::vector<uint64_t> bits_;  // rows of words_ words, and one padding word
};

// Most tries are taken, and which is hard to foresee, so the probes avoid branches. A row's
// second word may be read past its end (into the next row, or the padding word after the
// last), where the mask of that word is 0.
inline bool CoverageMask::hits(const Stack& s, Span rows) const {
    Span r = limited(rows, rows_);
    if (r.first >= r.end) return false;
    const uint64_t* a = row((r.first + r.end) / 2) + s.word;
    const uint64_t* b = row(r.first) + s.word;
    const uint64_t* c = row(r.end - 1) + s.word;
    return (((a[0] | b[0] | c[0]) & s.first) | ((a[1] | b[1] | c[1]) & s.second)) != 0;
}

inline bool CoverageMask::hits(const Level& level, Span columns) const {
    int32_t first = columns.first > level.firstColumn ? columns.first : level.firstColumn;
    int32_t end = columns.end < level.endColumn ? columns.end : level.endColumn;
    if (first >= end) return false;
    if (end - first > 64) end = first + 64;
    int32_t bit = first - level.firstColumn, shift = bit & 63;
    const uint64_t* w = level.words + (bit >> 6);
    uint64_t window = (w[0] >> shift) | (shift ? w[1] << (64 - shift) : 0);
    return (window & (end - first == 64 ? ~0ull : (1ull << (end - first)) - 1)) != 0;
}

}  // namespace vandrel
