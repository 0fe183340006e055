#include "play/label_placement.h"

#include <algorithm>
#include <cmath>

namespace vandrel {

namespace {

constexpr int32_t kRings = 12;
constexpr float kRingStep = 21;
constexpr float kFirstRing = 12;
constexpr float kOutsideLift = 31;
constexpr float kEdgeLeft = 4, kEdgeRight = 4, kEdgeTop = 2, kEdgeBottom = 3;
constexpr float kGridCell = 48;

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

void LabelPlacer::Grid::init(Rectangle area, float cellSize) {
    originX = area.x;
    originY = area.y;
    cell = cellSize;
    columns = std::clamp(int32_t(std::ceil(area.width / cellSize)), 1, 512);
    rows = std::clamp(int32_t(std::ceil(area.height / cellSize)), 1, 512);
    cells.assign(size_t(columns) * size_t(rows), {});
}

// Cells covered by the box; boxes beyond the grid fall into its border cells, which keeps
// any two overlapping boxes in at least one shared cell.
void LabelPlacer::Grid::span(Rectangle box, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const {
    auto column = [&](float x) { return std::clamp(int32_t(std::floor((x - originX) / cell)), 0, columns - 1); };
    auto row = [&](float y) { return std::clamp(int32_t(std::floor((y - originY) / cell)), 0, rows - 1); };
    x0 = column(box.x);
    x1 = column(box.x + box.width);
    y0 = row(box.y);
    y1 = row(box.y + box.height);
}

void LabelPlacer::Grid::insert(Rectangle box, int32_t item) {
    int32_t x0, y0, x1, y1;
    span(box, x0, y0, x1, y1);
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) cells[size_t(y) * size_t(columns) + size_t(x)].push_back(item);
}

LabelPlacer::LabelPlacer(Rectangle visible, std::vector<Disc> planets)
    : visible_(visible), planets_(std::move(planets)) {
    boxGrid_.init(visible, kGridCell);
    markerGrid_.init(visible, kGridCell);
    planetGrid_.init(visible, kGridCell);
    for (size_t i = 0; i < planets_.size(); ++i) planetGrid_.insert(discBounds(planets_[i]), int32_t(i));
    seenPlanets_.assign(planets_.size(), 0);
}

// Items spanning several cells are met more than once; each is tested once per try.
template <typename Test>
bool LabelPlacer::noneInCell(const std::vector<int32_t>& items, std::vector<uint32_t>& seen, Test test) const {
    for (int32_t i : items) {
        if (seen[size_t(i)] == tryNumber_) continue;
        seen[size_t(i)] = tryNumber_;
        if (test(size_t(i))) return false;
    }
    return true;
}

bool LabelPlacer::isFree(Rectangle box) {
    ++tryNumber_;
    int32_t x0, y0, x1, y1;
    boxGrid_.span(box, x0, y0, x1, y1);
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            size_t cell = size_t(y) * size_t(boxGrid_.columns) + size_t(x);
            if (!noneInCell(boxGrid_.cells[cell], seenBoxes_, [&](size_t i) { return overlaps(box, boxes_[i]); }))
                return false;
            if (!noneInCell(markerGrid_.cells[cell], seenMarkers_,
                            [&](size_t i) { return touchesDisc(box, markers_[i], kMarkerClearance); }))
                return false;
            if (!noneInCell(planetGrid_.cells[cell], seenPlanets_, [&](size_t i) {
                    return touchesDisc(box, planets_[i].centre, planets_[i].radius);
                }))
                return false;
        }
    }
    return true;
}

Rectangle LabelPlacer::place(Vector2 anchor, float width, bool shipCount) {
    labelCandidates(anchor, width, visible_, candidates_);
    Rectangle chosen = candidates_.back();
    for (const Rectangle& candidate : candidates_) {
        if (isFree(candidate)) {
            chosen = candidate;
            break;
        }
    }
    boxGrid_.insert(chosen, int32_t(boxes_.size()));
    boxes_.push_back(chosen);
    seenBoxes_.push_back(0);
    if (shipCount) {
        markerGrid_.insert(markerBounds(anchor), int32_t(markers_.size()));
        markers_.push_back(anchor);
        seenMarkers_.push_back(0);
    }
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
