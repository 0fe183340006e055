// The 960 x 540 canvas scaled uniformly into the window, with bars on two sides.
#pragma once

#include <raylib.h>

namespace vandrel {

struct Letterbox {
    float scale = 1;
    float offsetX = 0;
    float offsetY = 0;

    // The 2-D camera every screen is drawn through.
    Camera2D camera() const;
    // A window point in canvas units, for hit tests; (-1, -1) while the window has no area.
    Vector2 toCanvas(Vector2 windowPoint) const;
};

Letterbox letterboxFor(float windowWidth, float windowHeight);

}  // namespace vandrel
