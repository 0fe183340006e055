#include "play/label_placement.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace vandrel {

namespace {

constexpr int32_t kRings = 12;
constexpr float kRingStep = 21;
constexpr float kFirstRing = 12;
constexpr float kOutsideLift = 31;
constexpr float kEdgeLeft = 4, kEdgeRight = 4, kEdgeTop = 2, kEdgeBottom = 3;
constexpr float kGridCell = 24;
constexpr float kMaskCell = 3;
constexpr int32_t kRingCells = 7;  // mask cells from one ring of tries to the next

bool inside(Vector2 p, Rectangle r) { return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height; }

bool overlaps(Rectangle a, Rectangle b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool touchesDisc(Rectangle box, Vector2 centre, float radius) {
    float nx = std::clamp(centre.x, box.x, box.x + box.width);
    float ny = std::clamp(centre.y, box.y, box.y + box.height);
    float dx = centre.x - nx, dy = centre.y - ny;
    return dx * dx + dy * dy < radius * radius;
}

Rectangle centredOn(float cx, float cy, float width) {
    return {cx - width / 2, cy - kFleetLabelHeight / 2, width, kFleetLabelHeight};
}

// Moves the box inside the visible region, keeping clear of its edges.
Rectangle pushedInside(Rectangle box, Rectangle visible) {
    float left = visible.x + kEdgeLeft, right = visible.x + visible.width - kEdgeRight;
    float top = visible.y + kEdgeTop, bottom = visible.y + visible.height - kEdgeBottom;
    box.x = std::max(left, std::min(box.x, right - box.width));
    box.y = std::max(top, std::min(box.y, bottom - box.height));
    return box;
}

Rectangle discBounds(const Disc& disc) {
    return {disc.centre.x - disc.radius, disc.centre.y - disc.radius, 2 * disc.radius, 2 * disc.radius};
}

Rectangle markerBounds(Vector2 marker) {
    return {marker.x - kMarkerClearance, marker.y - kMarkerClearance, 2 * kMarkerClearance, 2 * kMarkerClearance};
}

}  // namespace

void labelCandidates(Vector2 anchor, float width, Rectangle visible, std::vector<Rectangle>& out) {
    out.clear();
    if (!inside(anchor, visible)) {
        out.push_back(centredOn(anchor.x, anchor.y - kOutsideLift, width));
        return;
    }
    for (int32_t k = 0; k < kRings; ++k) {
        float c = kRingStep * float(k) + kFirstRing;
        float vertical = c + kFleetLabelHeight / 2, horizontal = c + width / 2;
        out.push_back(pushedInside(centredOn(anchor.x, anchor.y - vertical, width), visible));
        out.push_back(pushedInside(centredOn(anchor.x, anchor.y + vertical, width), visible));
        out.push_back(pushedInside(centredOn(anchor.x + horizontal, anchor.y, width), visible));
        out.push_back(pushedInside(centredOn(anchor.x - horizontal, anchor.y, width), visible));
    }
}

LabelPlacer::LabelPlacer(Rectangle visible, const std::vector<Disc>& planets)
    : visible_(visible), covered_(visible, kMaskCell) {
    originX_ = visible.x;
    originY_ = visible.y;
    inverseCell_ = 1 / kGridCell;
    columns_ = std::clamp(int32_t(std::ceil(visible.width / kGridCell)), 1, 512);
    rows_ = std::clamp(int32_t(std::ceil(visible.height / kGridCell)), 1, 512);
    heads_.assign(size_t(columns_) * size_t(rows_), -1);
    obstacles_.reserve(16384);  // a busy frame's 2,000 labels and 1,000 markers, in about 4 cells each
    for (const Disc& planet : planets) insert(discBounds(planet), planet.centre, planet.radius);
}

// The cell of a coordinate; coordinates beyond the grid fall into its border cells, which
// keeps any two overlapping boxes in at least one shared cell. Truncation is the floor here:
// anything below the grid goes to its first cell anyway.
inline int32_t LabelPlacer::cellOf(float v, float origin, int32_t count) const {
    float c = (v - origin) * inverseCell_;
    return c < 1 ? 0 : c >= float(count) ? count - 1 : int32_t(c);
}

void LabelPlacer::insert(Rectangle bounds, Vector2 centre, float radius) {
    Obstacle o{bounds.x, bounds.y, bounds.x + bounds.width, bounds.y + bounds.height, centre, radius, -1};
    if (radius == 0)
        covered_.coverBox(o.left, o.top, o.right, o.bottom);
    else
        covered_.coverDisc(centre, radius);
    int32_t x0 = cellOf(o.left, originX_, columns_), x1 = cellOf(o.right, originX_, columns_);
    int32_t y0 = cellOf(o.top, originY_, rows_), y1 = cellOf(o.bottom, originY_, rows_);
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            int32_t& head = heads_[size_t(y) * size_t(columns_) + size_t(x)];
            o.next = head;
            head = int32_t(obstacles_.size());
            obstacles_.push_back(o);
        }
    }
}

bool LabelPlacer::clearOfObstacles(Rectangle box) const {
    // The same comparisons as overlaps() and touchesDisc(), with the sums taken once.
    float right = box.x + box.width, bottom = box.y + box.height;
    int32_t x0 = cellOf(box.x, originX_, columns_), x1 = cellOf(right, originX_, columns_);
    int32_t y0 = cellOf(box.y, originY_, rows_), y1 = cellOf(bottom, originY_, rows_);
    const Obstacle* obstacles = obstacles_.data();
    for (int32_t y = y0; y <= y1; ++y) {
        const int32_t* row = heads_.data() + size_t(y) * size_t(columns_);
        for (int32_t x = x0; x <= x1; ++x) {
            for (int32_t i = row[x]; i >= 0;) {
                const Obstacle& o = obstacles[i];
                i = o.next;
                if (!(box.x < o.right && o.left < right && box.y < o.bottom && o.top < bottom)) continue;
                if (o.radius == 0 || touchesDisc(box, o.centre, o.radius)) return false;
            }
        }
    }
    return true;
}

// The tries of labelCandidates() in their order, a few rings at a time. The mask judges a
// block of tries first, without branches; the exact test then runs on the ones it leaves
// open, in order, until one is free. Above and below the anchor the tries share their
// columns, left and right their rows, and from ring to ring a try moves by a whole number of
// mask cells, so the mask's spans of the first ring serve every ring (but for tries pushed
// back inside the region, which get spans of their own).
Rectangle LabelPlacer::firstFree(Vector2 anchor, float width) const {
    static_assert(kRingStep == kRingCells * kMaskCell);
    constexpr int32_t kBlockRings = 4, kBlockTries = 4 * kBlockRings;
    static_assert(kRings % kBlockRings == 0);
    auto around = [&](int32_t k, Rectangle out[4]) {
        float c = kRingStep * float(k) + kFirstRing;
        float vertical = c + kFleetLabelHeight / 2, horizontal = c + width / 2;
        out[0] = centredOn(anchor.x, anchor.y - vertical, width);
        out[1] = centredOn(anchor.x, anchor.y + vertical, width);
        out[2] = centredOn(anchor.x + horizontal, anchor.y, width);
        out[3] = centredOn(anchor.x - horizontal, anchor.y, width);
    };
    Rectangle first[4];
    around(0, first);
    CoverageMask::Span up = covered_.rowSpan(first[0].y, first[0].y + first[0].height);
    CoverageMask::Span down = covered_.rowSpan(first[1].y, first[1].y + first[1].height);
    CoverageMask::Span right = covered_.columnSpan(first[2].x, first[2].x + first[2].width);
    CoverageMask::Span left = covered_.columnSpan(first[3].x, first[3].x + first[3].width);
    Rectangle above = pushedInside(first[0], visible_), beside = pushedInside(first[2], visible_);
    CoverageMask::Stack stack = covered_.stack(covered_.columnSpan(above.x, above.x + above.width));
    // Left and right the tries reach from the outer ring's left one to its right one; a try
    // pushed inside the region lies between them.
    int32_t outer = kRingCells * (kRings - 1);
    CoverageMask::Level level = covered_.level(covered_.rowSpan(beside.y, beside.y + beside.height),
                                               {left.first - outer, right.end + outer});
    Rectangle tries[kBlockTries];
    for (int32_t block = 0; block < kRings; block += kBlockRings) {
        uint32_t open = 0;
        for (int32_t ring = 0; ring < kBlockRings; ++ring) {
            int32_t k = block + ring, i = 4 * ring, shift = kRingCells * k;
            Rectangle unpushed[4];
            around(k, unpushed);
            for (int32_t side = 0; side < 4; ++side) tries[i + side] = pushedInside(unpushed[side], visible_);
            const Rectangle* t = tries + i;
            CoverageMask::Span upRows = t[0].y == unpushed[0].y ? up.moved(-shift) : covered_.rowSpan(t[0].y, t[0].y + t[0].height);
            CoverageMask::Span downRows = t[1].y == unpushed[1].y ? down.moved(shift) : covered_.rowSpan(t[1].y, t[1].y + t[1].height);
            CoverageMask::Span rightColumns =
                t[2].x == unpushed[2].x ? right.moved(shift) : covered_.columnSpan(t[2].x, t[2].x + t[2].width);
            CoverageMask::Span leftColumns =
                t[3].x == unpushed[3].x ? left.moved(-shift) : covered_.columnSpan(t[3].x, t[3].x + t[3].width);
            uint32_t taken = uint32_t(covered_.hits(stack, upRows)) | uint32_t(covered_.hits(stack, downRows)) << 1 |
                             uint32_t(covered_.hits(level, rightColumns)) << 2 |
                             uint32_t(covered_.hits(level, leftColumns)) << 3;
            open |= (~taken & 15u) << i;
        }
        for (; open != 0; open &= open - 1) {
            const Rectangle& t = tries[std::countr_zero(open)];
            if (clearOfObstacles(t)) return t;
        }
    }
    return tries[kBlockTries - 1];  // every try is taken: the last one
}

std::optional<Rectangle> LabelPlacer::placeOutside(Vector2 anchor, float width) const {
    if (inside(anchor, visible_)) return std::nullopt;
    return centredOn(anchor.x, anchor.y - kOutsideLift, width);
}

Rectangle LabelPlacer::place(Vector2 anchor, float width, bool shipCount) {
    std::optional<Rectangle> outside = placeOutside(anchor, width);
    Rectangle chosen = outside ? *outside : firstFree(anchor, width);
    insert(chosen, {}, 0);
    if (shipCount) insert(markerBounds(anchor), anchor, kMarkerClearance);
    return chosen;
}

std::vector<Rectangle> placeLabelsDirectly(Rectangle visible, const std::vector<Disc>& planets,
                                           const std::vector<Vector2>& anchors,
                                           const std::vector<float>& widths,
                                           const std::vector<bool>& shipCounts) {
    std::vector<Rectangle> placed;
    std::vector<Vector2> markers;
    std::vector<Rectangle> candidates;
    for (size_t n = 0; n < anchors.size(); ++n) {
        labelCandidates(anchors[n], widths[n], visible, candidates);
        Rectangle chosen = candidates.back();
        for (const Rectangle& candidate : candidates) {
            bool free = std::none_of(placed.begin(), placed.end(), [&](Rectangle b) { return overlaps(candidate, b); }) &&
                        std::none_of(markers.begin(), markers.end(),
                                     [&](Vector2 m) { return touchesDisc(candidate, m, kMarkerClearance); }) &&
                        std::none_of(planets.begin(), planets.end(),
                                     [&](const Disc& d) { return touchesDisc(candidate, d.centre, d.radius); });
            if (free) {
                chosen = candidate;
                break;
            }
        }
        placed.push_back(chosen);
        if (shipCounts[n]) markers.push_back(anchors[n]);
    }
    return placed;
}

}  // namespace vandrel
