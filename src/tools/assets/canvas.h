// A floating-point light buffer the pictures are painted into before they become images.
#pragma once

#include <raylib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vandrel::assets {

struct Light {
    float r = 0, g = 0, b = 0;
};

class Canvas {
public:
    Canvas(int width, int height, Color base);

    int width() const { return width_; }
    int height() const { return height_; }
    // Adds a soft round spot of light (gaussian falloff with the given radius).
    void glow(float x, float y, float radius, Light light);
    // Mixes a colour over one pixel with the given coverage.
    void blend(int x, int y, Light colour, float coverage);
    Light at(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    // The picture, light clipped softly into 0..255.
    Image toImage() const;

private:
    int width_;
    int height_;
    std::vector<Light> pixels_;
};

// A small deterministic generator, so every build draws the same pictures.
class Dice {
public:
    explicit Dice(uint64_t seed) : state_(seed) {}
    float unit();                       // [0, 1)
    float range(float low, float high); // [low, high)
    float gaussian();                   // mean 0, deviation 1

private:
    uint64_t state_;
};

Light light(Color colour, float strength);

}  // namespace vandrel::assets
