/*
 * Paints a fleet flying toward a lit planet. The order of painting gives the depth: sky gradient,
 * stars, a halo, the planet over them, and the ships last. drawWorld shades the sphere pixel by
 * pixel with blend, while stars, trails and engines are added with glow. Ship positions come from
 * a fixed seed, so adding a draw moves whatever follows it.
 */
#include <algorithm>
#include <cmath>

#include "tools/assets/canvas.h"
#include "tools/assets/pictures.h"

namespace vandrel::assets {

namespace {

// A lit sphere with a thin atmosphere rim; light comes from the upper left.
void drawWorld(Canvas& canvas, float cx, float cy, float radius) {
    const Light ocean = light(Color{20, 92, 110, 255}, 1), land = light(Color{60, 150, 120, 255}, 1);
    const Light night = light(Color{6, 18, 30, 255}, 1), air = light(Color{95, 224, 210, 255}, 1);
    // The margin of 40 pixels leaves room for the rim, which has faded to exp(-8) by then. The
    // area may reach past the canvas, as blend ignores such pixels.
    for (int y = int(cy - radius - 40); y <= int(cy + radius + 40); ++y) {
        for (int x = int(cx - radius - 40); x <= int(cx + radius + 40); ++x) {
            float dx = (float(x) + 0.5f - cx) / radius, dy = (float(y) + 0.5f - cy) / radius;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > 1) {
                // (d - 1) * radius is the distance from the edge in pixels, and the rim weakens by
                // a factor of e every 5 of them.
                float rim = std::exp(-(d - 1) * radius / 5);
                canvas.blend(x, y, air, rim * 0.55f);
                continue;
            }
            // Height of the sphere's surface toward the viewer; d is at most 1 here, so the root
            // is real.
            float dz = std::sqrt(1 - d * d);
            // Dot product of the surface normal with a light direction of nearly unit length. y
            // grows downward, so the negative x and y parts place the light at the upper left;
            // surfaces turned away are clamped to 0.
            float lit = std::clamp(-0.62f * dx - 0.52f * dy + 0.58f * dz, 0.0f, 1.0f);
            // Smoothstep softens the line between day and night: 0.2 becomes 0.104, while 0, 0.5
            // and 1 stay.
            lit = lit * lit * (3 - 2 * lit);
            float bands = std::sin(dx * 9 + std::sin(dy * 7) * 1.7f) * std::cos(dy * 11 - dx * 3);
            Light surface = bands > 0.35f ? land : ocean;
            Light shade{night.r + (surface.r - night.r) * lit, night.g + (surface.g - night.g) * lit,
                        night.b + (surface.b - night.b) * lit};
            // Coverage is the distance inside the edge in pixels, up to 1, which smooths the
            // outline.
            canvas.blend(x, y, shade, std::min(1.0f, (1 - d) * radius));
            // The sixth power keeps the haze near the edge: at half the radius it is only 1/64.
            // Lit parts get more of it.
            canvas.blend(x, y, air, std::pow(d, 6.0f) * 0.6f * (0.3f + lit));
        }
    }
}

}  // namespace

Image drawHomecoming() {
    constexpr int width = 1280, height = 720;
    Canvas canvas(width, height, Color{8, 18, 40, 255});
    for (int y = 0; y < height; ++y) {
        float t = float(y) / height;
        Light sky = light(Color{24, 78, 95, 255}, 1);
        // The square holds the tint back toward the bottom: 0.2 coverage halfway down, nearly 0.8
        // at the last row.
        for (int x = 0; x < width; ++x) canvas.blend(x, y, sky, t * t * 0.8f);
    }
    Dice dice(0x484f4d45ULL);
    for (int i = 0; i < 700; ++i) {
        float strength = dice.unit() < 0.12f ? 0.9f : 0.3f;
        canvas.glow(dice.range(0, width), dice.range(0, height * 0.8f), dice.range(0.5f, 1.1f),
                    light(Color{157, 175, 205, 255}, strength));
    }

    const float worldX = 930, worldY = 560, worldRadius = 300;
    canvas.glow(worldX - 120, worldY - 210, 220, light(Color{95, 224, 210, 255}, 0.10f));
    drawWorld(canvas, worldX, worldY, worldRadius);

    // The fleet: ships along gentle curves from the upper left toward the world, each with a
    // fading trail.
    const Light hull = light(Color{231, 244, 248, 255}, 1);
    const Light trail = light(Color{95, 224, 210, 255}, 1);
    for (int ship = 0; ship < 26; ++ship) {
        float lane = dice.range(-1, 1);
        float progress = dice.range(0.35f, 0.92f);
        auto path = [&](float s, float& x, float& y) {
            // The lane spreads the ships at the start and cancels out toward s = 1, so the paths
            // converge near (670, 312), at the planet's upper left.
            x = 60 + s * (worldX - 260 - 60) + lane * 40 * (1 - s);
            y = 90 + lane * 150 + s * (worldY - 250 - 90 - lane * 150) + std::sin(s * 3.1f) * 40;
        };
        float headX, headY;
        path(progress, headX, headY);
        for (int step = 0; step < 120; ++step) {
            // The trail follows the same path backwards, up to 119 * 0.0025, about 0.3, behind the
            // head. Its faint spots overlap and add up to a line.
            float s = progress - float(step) * 0.0025f;
            if (s < 0) break;
            float x, y;
            path(s, x, y);
            canvas.glow(x, y, 1.2f, Light{trail.r * 0.05f, trail.g * 0.05f, trail.b * 0.05f});
        }
        float aheadX, aheadY;
        path(progress + 0.01f, aheadX, aheadY);
        // The heading is taken from a point slightly further on; the lower bound on the length
        // avoids a division by zero.
        float dirX = aheadX - headX, dirY = aheadY - headY;
        float length = std::max(0.001f, std::sqrt(dirX * dirX + dirY * dirY));
        dirX /= length;
        dirY /= length;
        float size = 5 + progress * 6;
        // Half-pixel steps keep the rotated shape free of holes. A pixel is hit about four times,
        // so the 0.35 coverage builds up to roughly 1 - 0.65^4 = 0.82.
        for (float a = -size; a <= size; a += 0.5f) {
            for (float b = -size; b <= size; b += 0.5f) {
                // A slim arrowhead pointing along the path.
                float along = a, across = b;
                if (along < -size * 0.6f || along > size) continue;
                // The half width shrinks from 0.56 of the size at the tail to 0 at the tip.
                if (std::fabs(across) > (size - along) * 0.35f) continue;
                int x = int(headX + dirX * along - dirY * across);
                int y = int(headY + dirY * along + dirX * across);
                canvas.blend(x, y, hull, 0.35f);
            }
        }
        // Painted after the hull, so the engine light adds to the tail instead of being covered.
        canvas.glow(headX - dirX * size * 0.6f, headY - dirY * size * 0.6f, 3, Light{0.1f, 0.45f, 0.42f});
    }
    return canvas.toImage();
}

}  // namespace vandrel::assets
