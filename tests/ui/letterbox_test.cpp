/*
 * Checks the fit of a 960 by 540 canvas into a window of any shape. The smaller of the two axis
 * ratios becomes the scale, and the space left over is halved into offsets. The camera has to
 * carry those same numbers, and toCanvas has to undo them for pointer positions.
 */
#include "ui/letterbox.h"

#include <gtest/gtest.h>

namespace vandrel {
namespace {

TEST(Letterbox, ScalesUniformlyWithBarsOnTwoSides) {
    struct Case {
        float width, height, scale, offsetX, offsetY;
    };
    // In the last row the ratios are 1600 / 960 = 1.67 and 600 / 540 = 1.11, so height decides and
    // each side bar is about 267 wide.
    const Case cases[] = {
        {960, 540, 1, 0, 0},
        {1920, 1080, 2, 0, 0},
        {1920, 1200, 2, 0, 60},        // bars of 60 above and below
        {2400, 1080, 2, 240, 0},       // bars left and right
        {640, 360, 2.0f / 3, 0, 0},    // the minimum window size
        {1600, 600, 600.0f / 540, (1600 - 960 * 600.0f / 540) / 2, 0},
    };
    for (const Case& c : cases) {
        Letterbox box = letterboxFor(c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_FLOAT_EQ(box.scale, c.scale);
        EXPECT_FLOAT_EQ(box.offsetX, c.offsetX);
        EXPECT_FLOAT_EQ(box.offsetY, c.offsetY);
        Camera2D camera = box.camera();
        EXPECT_FLOAT_EQ(camera.zoom, c.scale);
        EXPECT_FLOAT_EQ(camera.offset.x, c.offsetX);
        EXPECT_FLOAT_EQ(camera.offset.y, c.offsetY);
        EXPECT_EQ(camera.target.x, 0);
        EXPECT_EQ(camera.rotation, 0);
    }
}

TEST(Letterbox, WindowPointsMapBackToCanvasUnits) {
    Letterbox box = letterboxFor(1920, 1200);
    Vector2 topLeft = box.toCanvas({0, 60});
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 0);
    // 1140 is the top bar of 60 plus 540 * 2.
    Vector2 bottomRight = box.toCanvas({1920, 1140});
    EXPECT_FLOAT_EQ(bottomRight.x, 960);
    EXPECT_FLOAT_EQ(bottomRight.y, 540);
    // A press on the top bar lies above the canvas.
    EXPECT_LT(box.toCanvas({500, 30}).y, 0);
}

TEST(Letterbox, AWindowWithoutAreaMapsEverythingOffTheCanvas) {
    // With no area there is no scale to divide by, so a fixed point outside the canvas is
    // expected.
    Letterbox box = letterboxFor(0, 0);
    Vector2 point = box.toCanvas({10, 10});
    EXPECT_EQ(point.x, -1);
    EXPECT_EQ(point.y, -1);
}

}  // namespace
}  // namespace vandrel
