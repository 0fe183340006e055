#include "play/coverage_mask.h"

#include <algorithm>
#include <cmath>

namespace vandrel {

namespace {

constexpr int32_t kMaxCells = 4096;

}  // namespace

CoverageMask::CoverageMask(Rectangle area, float cellSize)
    : originX_(area.x), originY_(area.y), cell_(cellSize), inverseCell_(1 / cellSize) {
    columns_ = std::clamp(int32_t(std::ceil(area.width / cellSize)) + 1, 1, kMaxCells);
    rows_ = std::clamp(int32_t(std::ceil(area.height / cellSize)) + 1, 1, kMaxCells);
    words_ = (columns_ + 63) / 64;
    bits_.assign(size_t(words_) * size_t(rows_), 0);
}

void CoverageMask::setRow(int32_t row, int32_t first, int32_t end) {
    uint64_t* words = bits_.data() + size_t(row) * size_t(words_);
    for (int32_t w = first / 64; w * 64 < end; ++w) {
        int32_t from = std::max(first - w * 64, 0), to = std::min(end - w * 64, 64);
        words[w] |= coverBits(from, to);
    }
}

void CoverageMask::coverBox(float left, float top, float right, float bottom) {
    int32_t c0, c1, r0, r1;
    cellsWithin(left + kCoverMargin, right - kCoverMargin, originX_, columns_, c0, c1);
    cellsWithin(top + kCoverMargin, bottom - kCoverMargin, originY_, rows_, r0, r1);
    if (c0 >= c1) return;
    for (int32_t r = r0; r < r1; ++r) setRow(r, c0, c1);
}

void CoverageMask::coverDisc(Vector2 centre, float radius) {
    float r = radius - kCoverMargin;
    if (r <= 0) return;
    int32_t r0, r1;
    cellsWithin(centre.y - r, centre.y + r, originY_, rows_, r0, r1);
    for (int32_t row = r0; row < r1; ++row) {
        float y0 = originY_ + float(row) * cell_, y1 = y0 + cell_;
        float dy = std::max(std::fabs(y0 - centre.y), std::fabs(y1 - centre.y));
        if (dy >= r) continue;
        float half = std::sqrt(r * r - dy * dy) - kCoverMargin;
        int32_t c0, c1;
        cellsWithin(centre.x - half, centre.x + half, originX_, columns_, c0, c1);
        if (c0 < c1) setRow(row, c0, c1);
    }
}

}  // namespace vandrel
