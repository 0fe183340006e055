/*
 * Converts positions between map, layout and screen coordinates and keeps the galaxy camera within
 * its content. layoutPosition turns map into layout units, while layoutToScreen and screenToLayout
 * are inverses of each other at the current zoom and centre. fit measures the content and sets
 * fitZoom, the lower zoom limit, without moving the camera, so reset and setPlacement call it
 * before they choose a zoom and centre. clamp relies on the bounds and zoom being up to date and
 * so runs after them.
 */
#include "play/galaxy_view.h"

#include <algorithm>
#include <cmath>

#include "ui/widgets.h"

namespace vandrel {

namespace {

// The large-map rule of reset: from this many planets on, a match opens at zoom 1.
constexpr size_t kLargeMapPlanets = 16;

// Inverse of the y half of layoutPosition: floating map y 176 becomes 100 * 1.04 + 192 = 296, and
// 296 comes back as 176. Change both together.
float mapYOfLayout(float layoutY, bool floating) {
    return floating ? (layoutY - 192) / 1.04f + 76 : layoutY - 72;
}

// Keeps one axis of the centre inside the content, or in its middle when it all fits.
float clampAxis(float center, float contentStart, float contentSize, float visibleSize) {
    // This case also keeps std::clamp valid, as its lower bound would exceed the upper one when
    // the content is smaller than the view.
    if (contentSize <= visibleSize) return contentStart + contentSize / 2;
    return std::clamp(center, contentStart + visibleSize / 2,
                      contentStart + contentSize - visibleSize / 2);
}

}  // namespace

float galaxyRegionHeight(bool floating) { return floating ? 438 : 362; }

Vector2 layoutPosition(float x, float y, bool floating) {
    return {x + 80, floating ? (y - 76) * 1.04f + 192 : y + 72};
}

Vector2 GalaxyView::layoutToScreen(Vector2 layout) const {
    return {zoom * (layout.x - centerX) + kCanvasWidth / 2,
            zoom * (layout.y - centerY) + kGalaxyTop + regionHeight() / 2};
}

Vector2 GalaxyView::screenToLayout(Vector2 screen) const {
    return {(screen.x - kCanvasWidth / 2) / zoom + centerX,
            (screen.y - kGalaxyTop - regionHeight() / 2) / zoom + centerY};
}

float GalaxyView::drawScale() const { return std::min(1.0f, zoom); }

void GalaxyView::fit(const std::vector<Planet>& planets, const std::vector<HazardField>& fields) {
    // Starting from the region itself makes the content at least that large, so fitZoom never
    // exceeds 1.
    float left = 0, right = kCanvasWidth;
    float top = kGalaxyTop, bottom = kGalaxyTop + regionHeight();
    auto cover = [&](float x0, float y0, float x1, float y1) {
        left = std::min(left, x0);
        right = std::max(right, x1);
        top = std::min(top, y0);
        bottom = std::max(bottom, y1);
    };
    float above = floating ? 90 : 46;
    float below = floating ? 96 : 74;
    for (const Planet& planet : planets) {
        Vector2 l = layoutPosition(float(planet.x), float(planet.y), floating);
        cover(l.x - 74, l.y - above, l.x + 74, l.y + below);
    }
    for (const HazardField& field : fields) {
        float r = float(field.radius);
        Vector2 a = layoutPosition(float(field.x) - r, float(field.y) - r, floating);
        Vector2 b = layoutPosition(float(field.x) + r, float(field.y) + r, floating);
        cover(a.x, a.y, b.x, b.y);
    }
    contentX = left;
    contentY = top;
    contentW = right - left;
    contentH = bottom - top;
    fitZoom = std::min(regionHeight() / contentH, kCanvasWidth / contentW);
}

void GalaxyView::reset(const std::vector<Planet>& planets, const std::vector<HazardField>& fields) {
    fit(planets, fields);
    zoom = fitZoom;
    centerX = contentX + contentW / 2;
    centerY = contentY + contentH / 2;
    if (planets.size() >= kLargeMapPlanets) {
        // If no planet has owner 1, the centre stays in the middle of the content.
        zoom = 1;
        for (const Planet& planet : planets) {
            if (planet.owner != 1) continue;
            Vector2 l = layoutPosition(float(planet.x), float(planet.y), floating);
            centerX = l.x;
            centerY = l.y;
            break;
        }
    }
    clamp();
}

void GalaxyView::clamp() {
    centerX = clampAxis(centerX, contentX, contentW, kCanvasWidth / zoom);
    centerY = clampAxis(centerY, contentY, contentH, regionHeight() / zoom);
}

void GalaxyView::zoomAbout(Vector2 before, Vector2 after, float factor) {
    // The anchor must be read before zoom changes. The centre is then layoutToScreen solved for
    // centerX and centerY, and clamp may still shift the anchor off `after` near the content's
    // edge.
    Vector2 anchor = screenToLayout(before);
    zoom = std::min(kMaxGalaxyZoom, std::max(fitZoom, zoom * factor));
    centerX = anchor.x - (after.x - kCanvasWidth / 2) / zoom;
    centerY = anchor.y - (after.y - kGalaxyTop - regionHeight() / 2) / zoom;
    clamp();
}

void GalaxyView::setPlacement(bool newFloating, const std::vector<Planet>& planets,
                              const std::vector<HazardField>& fields) {
    // Taken before floating changes, since the two placements scale y differently; x is the same
    // in both.
    float mapY = mapYOfLayout(centerY, floating);
    float oldZoom = zoom;
    bool zoomedByPlayer = std::fabs(zoom - fitZoom) >= 0.001f;
    floating = newFloating;
    fit(planets, fields);
    if (zoomedByPlayer) {
        centerY = layoutPosition(0, mapY, floating).y;
        // The new placement may have a larger fitZoom than the zoom in use.
        zoom = std::max(fitZoom, oldZoom);
        clamp();
    } else {
        zoom = fitZoom;
        centerX = contentX + contentW / 2;
        centerY = contentY + contentH / 2;
    }
}

}  // namespace vandrel
