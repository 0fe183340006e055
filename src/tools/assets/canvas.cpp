/*
 * Paints with unbounded floating-point light and converts to 8-bit colour only at the end. glow
 * adds light and blend moves a pixel toward a colour, so overlapping spots can pass 1 until
 * toImage compresses them. Dice supplies repeatable random numbers from its seed, each draw
 * advancing its state.
 */
#include "tools/assets/canvas.h"

#include <algorithm>
#include <cmath>

namespace vandrel::assets {

Canvas::Canvas(int width, int height, Color base)
    : width_(width), height_(height),
      pixels_(size_t(width) * size_t(height), Light{base.r / 255.0f, base.g / 255.0f, base.b / 255.0f}) {}

void Canvas::glow(float x, float y, float radius, Light light) {
    // Three radii out the weight is exp(-4.5), about 0.011, so stopping there leaves hardly an
    // edge. The radius must be above 0, as it is divided by below.
    int reach = int(std::ceil(radius * 3));
    int x0 = std::max(0, int(x) - reach), x1 = std::min(width_ - 1, int(x) + reach);
    int y0 = std::max(0, int(y) - reach), y1 = std::min(height_ - 1, int(y) + reach);
    float inverse = 1.0f / (2 * radius * radius);
    for (int py = y0; py <= y1; ++py) {
        for (int px = x0; px <= x1; ++px) {
            // Distances are measured from the pixel's centre, hence the half.
            float dx = float(px) + 0.5f - x, dy = float(py) + 0.5f - y;
            float weight = std::exp(-(dx * dx + dy * dy) * inverse);
            Light& pixel = pixels_[size_t(py) * size_t(width_) + size_t(px)];
            pixel.r += light.r * weight;
            pixel.g += light.g * weight;
            pixel.b += light.b * weight;
        }
    }
}

void Canvas::blend(int x, int y, Light colour, float coverage) {
    // Painters may run over the border: pixels outside are skipped here, whereas at() does no such
    // check.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    coverage = std::clamp(coverage, 0.0f, 1.0f);
    Light& pixel = pixels_[size_t(y) * size_t(width_) + size_t(x)];
    pixel.r += (colour.r - pixel.r) * coverage;
    pixel.g += (colour.g - pixel.g) * coverage;
    pixel.b += (colour.b - pixel.b) * coverage;
}

Image Canvas::toImage() const {
    Image image = GenImageColor(width_, height_, BLACK);
    auto tone = [](float v) {
        // Values below 0.8 stay as they are, and brighter ones approach 1 without reaching a hard
        // cut. Both parts have slope 1 where they meet, so no step shows; 1.0 becomes about 0.926,
        // or 236.
        float soft = v < 0.8f ? v : 0.8f + 0.2f * (1 - std::exp(-(v - 0.8f) * 5));
        return (unsigned char)std::lround(std::clamp(soft, 0.0f, 1.0f) * 255);
    };
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            Light p = at(x, y);
            ImageDrawPixel(&image, x, y, Color{tone(p.r), tone(p.g), tone(p.b), 255});
        }
    }
    return image;
}

float Dice::unit() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // Takes the top 24 bits, which a float holds exactly, so the result cannot round up to 1.
    return float(state_ >> 40) / float(1ULL << 24);
}

float Dice::range(float low, float high) { return low + (high - low) * unit(); }

float Dice::gaussian() {
    // Box-Muller transform of two uniform draws; the lower bound keeps log away from 0.
    float u = std::max(unit(), 1e-7f), v = unit();
    return std::sqrt(-2 * std::log(u)) * std::cos(6.2831853f * v);
}

Light light(Color colour, float strength) {
    return {colour.r / 255.0f * strength, colour.g / 255.0f * strength, colour.b / 255.0f * strength};
}

}  // namespace vandrel::assets
