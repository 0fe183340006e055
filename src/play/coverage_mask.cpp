/*
 * Builds a bitmap in which a set bit means that the whole cell lies inside an obstacle, and
 * prepares probes of it. coverBox and coverDisc round inwards and mark cells through setRow; stack
 * and level work out the part of a probe that neighbouring boxes share, for the inline hits tests.
 * A probe may miss a marked cell but must not report an unmarked one.
 */
#include "play/coverage_mask.h"

#include <algorithm>
#include <cmath>

namespace vandrel {

namespace {

constexpr int32_t kMaxCells = 4096;

}  // namespace

CoverageMask::CoverageMask(Rectangle area, float cellSize)
    : originX_(area.x), originY_(area.y), cell_(cellSize), inverseCell_(1 / cellSize) {
    // A width of 100 with cells of 8 gives ceil(12.5) + 1 = 14 columns, which fit in one word per
    // row.
    columns_ = std::clamp(int32_t(std::ceil(area.width / cellSize)) + 1, 1, kMaxCells);
    rows_ = std::clamp(int32_t(std::ceil(area.height / cellSize)) + 1, 1, kMaxCells);
    words_ = (columns_ + 63) / 64;
    bits_.assign(size_t(words_) * size_t(rows_) + 1, 0);
}

void CoverageMask::setRow(int32_t row, int32_t first, int32_t end) {
    uint64_t* words = bits_.data() + size_t(row) * size_t(words_);
    for (int32_t w = first / 64; w * 64 < end; ++w) {
        // With first 60 and end 70 this sets bits 60 to 63 of word 0, then bits 0 to 5 of word 1.
        int32_t from = std::max(first - w * 64, 0), to = std::min(end - w * 64, 64);
        words[w] |= coverBits(from, to);
    }
}

void CoverageMask::coverBox(float left, float top, float right, float bottom) {
    Span c = limited(columnSpan(left, right), columns_), r = limited(rowSpan(top, bottom), rows_);
    if (c.first >= c.end) return;
    for (int32_t row = r.first; row < r.end; ++row) setRow(row, c.first, c.end);
}

void CoverageMask::coverDisc(Vector2 centre, float radius) {
    float r = radius - kCoverMargin;
    if (r <= 0) return;
    Span rows = limited(rowSpan(centre.y - r, centre.y + r), rows_);
    for (int32_t row = rows.first; row < rows.end; ++row) {
        float y0 = originY_ + float(row) * cell_, y1 = y0 + cell_;
        // The distance to the row's farther edge, where the disc is narrower: a chord that fits
        // there lies inside the disc over the row's whole height.
        float dy = std::max(std::fabs(y0 - centre.y), std::fabs(y1 - centre.y));
        if (dy >= r) continue;
        float half = std::sqrt(r * r - dy * dy) - kCoverMargin;
        Span c = limited(columnSpan(centre.x - half, centre.x + half), columns_);
        if (c.first < c.end) setRow(row, c.first, c.end);
    }
}

CoverageMask::Stack CoverageMask::stack(Span columns) const {
    Stack s;
    Span c = limited(columns, columns_);
    if (c.first >= c.end) return s;
    int32_t w0 = c.first / 64;
    c.end = std::min(c.end, (w0 + 2) * 64);
    int32_t w1 = (c.end - 1) / 64;
    s.word = w0;
    s.first = coverBits(c.first - w0 * 64, std::min(c.end - w0 * 64, 64));
    s.second = w1 > w0 ? coverBits(0, std::min(c.end - w1 * 64, 64)) : 0;
    return s;
}

CoverageMask::Level CoverageMask::level(Span rows, Span reach) const {
    Level level;
    Span r = limited(rows, rows_), c = limited(reach, columns_);
    if (r.first >= r.end || c.first >= c.end) return level;
    // At most eight words, or 512 columns, are held; a wider reach is cut on the right, which can
    // only miss a hit.
    int32_t w0 = c.first / 64, w1 = std::min((c.end - 1) / 64, w0 + kLevelWords - 1);
    level.firstColumn = w0 * 64;
    level.endColumn = std::min(columns_, (w1 + 1) * 64);
    const uint64_t* a = row((r.first + r.end) / 2);
    const uint64_t* b = row(r.first);
    const uint64_t* e = row(r.end - 1);
    for (int32_t w = w0; w <= w1; ++w) level.words[w - w0] = a[w] | b[w] | e[w];
    return level;
}

}  // namespace vandrel
