// The camera that maps the galaxy's layout coordinates into the galaxy region of the play
// screen, with zoom and pan. Pure arithmetic: it needs no window.
#pragma once

#include <raylib.h>

#include <cstdint>
#include <vector>

#include "sim/records.h"

namespace vandrel {

inline constexpr float kGalaxyTop = 102;
inline constexpr float kMaxGalaxyZoom = 3;

// Height of the galaxy region: above the bottom bar, or down to the canvas bottom when the
// fleet controls float over the galaxy.
float galaxyRegionHeight(bool floating);

// Where a planet or field centre at map position (x, y) lies in layout units.
Vector2 layoutPosition(float x, float y, bool floating);

struct GalaxyView {
    bool floating = false;
    float zoom = 1;
    float contentX = 0;
    float contentY = kGalaxyTop;
    float contentW = 960;
    float contentH = 362;
    float centerX = 480;
    float centerY = kGalaxyTop + 181;
    float fitZoom = 1;

    float regionHeight() const { return galaxyRegionHeight(floating); }
    Vector2 layoutToScreen(Vector2 layout) const;
    Vector2 screenToLayout(Vector2 screen) const;
    // Drawn sizes shrink when zoomed out but do not grow when zoomed in.
    float drawScale() const;

    // Content bounds covering every planet (with its label) and field, and the zoom that
    // shows all of it.
    void fit(const std::vector<Planet>& planets, const std::vector<HazardField>& fields);
    // The opening view of a match: everything at fitZoom, or on large maps zoom 1 centred on
    // the player's first planet.
    void reset(const std::vector<Planet>& planets, const std::vector<HazardField>& fields);
    void clamp();
    // Zooms by `factor` (held between fitZoom and 3) so that the layout point under `before`
    // ends up under `after`; factor 1 pans.
    void zoomAbout(Vector2 before, Vector2 after, float factor);
    void setPlacement(bool floating, const std::vector<Planet>& planets,
                      const std::vector<HazardField>& fields);
};

}  // namespace vandrel
