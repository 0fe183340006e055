/*
 * Fits the canvas into a window with one scale and centring offsets; the camera applies them and
 * toCanvas undoes them.
 */
#include "ui/letterbox.h"

#include <algorithm>

#include "ui/widgets.h"

namespace vandrel {

Letterbox letterboxFor(float windowWidth, float windowHeight) {
    Letterbox box;
    // The tighter axis sets the scale: 1920 x 1200 gives min(2, 2.22) = 2, so offsetX is 0 and
    // offsetY is (1200 - 1080) / 2 = 60.
    box.scale = std::min(windowWidth / kCanvasWidth, windowHeight / kCanvasHeight);
    box.offsetX = (windowWidth - kCanvasWidth * box.scale) / 2;
    box.offsetY = (windowHeight - kCanvasHeight * box.scale) / 2;
    return box;
}

Camera2D Letterbox::camera() const {
    Camera2D camera = {};
    camera.offset = {offsetX, offsetY};
    camera.target = {0, 0};
    camera.rotation = 0;
    camera.zoom = scale;
    return camera;
}

Vector2 Letterbox::toCanvas(Vector2 windowPoint) const {
    if (!(scale > 0)) return {-1, -1};
    return {(windowPoint.x - offsetX) / scale, (windowPoint.y - offsetY) / scale};
}

}  // namespace vandrel
