/*
 * Searches a grid of corner positions for the panel and keeps the cheapest one that covers no
 * planet disc. The positions come from the edges of the discs and labels in view, so a candidate
 * can sit flush against an obstacle. Cost grows with the squared distance from the anchor planet
 * and from the default spot, and each label covered adds a fixed amount. Dragging skips the search
 * and only clamps the corner.
 */
#include "play/panel_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ui/widgets.h"
#include "play/hit_test.h"
#include "play/hud_layout.h"

namespace vandrel {

namespace {

constexpr float kEdgeGap = 6;
// Both limits hold the panel's top edge, so a panel at 482 still reaches down by its full height.
constexpr float kTopLimit = 102;
constexpr float kBottomLimit = 482;
constexpr float kDiscGap = 2;
constexpr float kLabelWidth = 80;
constexpr float kLabelHeight = 101;
// Weighed against squared distances: 2500 is 50 squared, so covering one label costs as much as
// standing 50 units away from the anchor.
constexpr double kLabelPenalty = 2500;
constexpr double kDefaultWeight = 0.15;
constexpr Vector2 kParked = {4, 6};
constexpr float kDragGap = 4;
constexpr float kDragBottomGap = 56;

struct Disc {
    Vector2 centre;
    float radius;
};

// Measures from the disc's centre to the nearest point of the rectangle, which is the centre
// itself when it lies inside. The strict comparison counts a rectangle exactly at the radius as
// clear, which flush candidates need.
bool overlapsDisc(const Rectangle& r, const Disc& disc) {
    const float nx = std::clamp(disc.centre.x, r.x, r.x + r.width);
    const float ny = std::clamp(disc.centre.y, r.y, r.y + r.height);
    const float dx = disc.centre.x - nx, dy = disc.centre.y - ny;
    return dx * dx + dy * dy < disc.radius * disc.radius;
}

bool overlapsRect(const Rectangle& a, const Rectangle& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

double squaredDistanceToRect(Vector2 p, const Rectangle& r) {
    const double dx = double(p.x) - std::clamp(double(p.x), double(r.x), double(r.x + r.width));
    const double dy = double(p.y) - std::clamp(double(p.y), double(r.y), double(r.y + r.height));
    return dx * dx + dy * dy;
}

bool inGalaxy(Vector2 p, const GalaxyView& view) {
    return hit(p, Rectangle{0, kGalaxyTop, kCanvasWidth, view.regionHeight()});
}

}  // namespace

void placeFloatingPanel(const Match& match, PlayView& playView, const GalaxyView& view) {
    const std::vector<Planet>& planets = match.state.planets;
    if (playView.selection.empty()) return;
    const int32_t anchor = playView.selection.back();
    if (anchor < 0 || size_t(anchor) >= planets.size()) return;

    const float width = hud::floatingPanelWidth(match.state.mode == MatchMode::TurnBased);
    const float height = hud::floatingPanelHeight;
    const Vector2 p = planetOnScreen(view, planets[size_t(anchor)]);
    if (!inGalaxy(p, view)) {
        playView.panelRect = {kParked.x, kParked.y, width, height};
        return;
    }

    const float discRadius = kPlanetTapReach * view.drawScale() + kDiscGap;
    std::vector<Disc> discs;
    std::vector<Rectangle> labels;
    // Entry 0 of both lists is the default spot, centred on the anchor; it is read back below, so
    // nothing may go before it.
    std::vector<float> xs = {p.x - width / 2};
    std::vector<float> ys = {p.y - height / 2};
    for (const Planet& planet : planets) {
        const Vector2 q = planetOnScreen(view, planet);
        discs.push_back({q, discRadius});
        const Rectangle label{q.x - kLabelWidth / 2, q.y - kLabelHeight / 2, kLabelWidth, kLabelHeight};
        labels.push_back(label);
        // A planet out of view still blocks with its disc and label but offers no positions.
        if (!inGalaxy(q, view)) continue;
        xs.push_back(q.x - discRadius - width);
        xs.push_back(q.x + discRadius);
        ys.push_back(q.y - discRadius - height);
        ys.push_back(q.y + discRadius);
        ys.push_back(label.y - height);
        ys.push_back(label.y + label.height);
    }
    // Clamping can push a position onto another disc, so the overlap tests must come after it.
    for (float& x : xs) x = std::clamp(x, kEdgeGap, kCanvasWidth - width - kEdgeGap);
    for (float& y : ys) y = std::clamp(y, kTopLimit, kBottomLimit);

    const Vector2 home = {xs[0], ys[0]};
    bool found = false;
    double bestCost = std::numeric_limits<double>::infinity();
    Rectangle best{home.x, home.y, width, height};
    for (float y : ys) {
        for (float x : xs) {
            const Rectangle candidate{x, y, width, height};
            // The anchor's own disc is in the list too, so the default spot fails unless clamping
            // moved it off the anchor.
            if (std::any_of(discs.begin(), discs.end(), [&](const Disc& d) { return overlapsDisc(candidate, d); }))
                continue;
            double cost = squaredDistanceToRect(p, candidate);
            const double hx = double(x - home.x), hy = double(y - home.y);
            // A candidate 20 units from the default spot pays 0.15 * 400 = 60 here.
            cost += kDefaultWeight * (hx * hx + hy * hy);
            for (const Rectangle& label : labels)
                if (overlapsRect(candidate, label)) cost += kLabelPenalty;
            if (cost < bestCost) {
                bestCost = cost;
                best = candidate;
                found = true;
            }
        }
    }
    // Every spot covers some disc (a crowded close-up): the default spot is the least surprise.
    playView.panelRect = found ? best : Rectangle{home.x, home.y, width, height};
}

Rectangle draggedPanel(Rectangle panel, Vector2 pointer, Vector2 grab, const GalaxyView& view) {
    // Bounds the top edge, whatever the panel's height. The clamp below needs it to be no less
    // than kTopLimit.
    const float bottom = kGalaxyTop + view.regionHeight() - kDragBottomGap;
    panel.x = std::clamp(pointer.x - grab.x, kDragGap, kCanvasWidth - panel.width - kDragGap);
    panel.y = std::clamp(pointer.y - grab.y, kTopLimit, bottom);
    return panel;
}

}  // namespace vandrel
