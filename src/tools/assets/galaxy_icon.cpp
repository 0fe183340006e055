/*
 * Paints a tilted two-armed spiral galaxy over a field of stars. The layers are added as light
 * from back to front: stars, arms, scattered bright stars, then the core. One Dice with a fixed
 * seed feeds the random layers, so an added or removed draw shifts everything painted after it.
 */
#include <cmath>

#include "tools/assets/canvas.h"
#include "tools/assets/pictures.h"

namespace vandrel::assets {

Image drawGalaxyIcon() {
    constexpr int size = 768;
    Canvas canvas(size, size, Color{8, 16, 29, 255});
    Dice dice(0x56414e44524c31ULL);

    for (int i = 0; i < 900; ++i) {
        // About one star in ten is bright.
        float strength = dice.unit() < 0.1f ? 0.9f : 0.3f;
        canvas.glow(dice.range(0, size), dice.range(0, size), dice.range(0.5f, 1.1f),
                    light(Color{157, 175, 205, 255}, strength));
    }

    const float cx = size * 0.36f, cy = size * 0.48f;
    const float tilt = 0.55f;   // flattening of the disc seen at an angle
    const float turn = -0.35f;  // rotation of the whole galaxy
    const Color armBlue{100, 174, 255, 255}, armTeal{95, 224, 210, 255};
    const Color dust{186, 145, 255, 255}, core{255, 226, 190, 255};

    // Flattens a circle into an ellipse first and rotates it afterwards; the other order would
    // tilt the disc along the wrong axis.
    auto place = [&](float radius, float angle, float& x, float& y) {
        float ex = radius * std::cos(angle), ey = radius * std::sin(angle) * tilt;
        x = cx + ex * std::cos(turn) - ey * std::sin(turn);
        y = cy + ex * std::sin(turn) + ey * std::cos(turn);
    };

    for (int arm = 0; arm < 2; ++arm) {
        for (int i = 0; i < 9000; ++i) {
            float t = dice.unit();
            float radius = 18 + t * 300;
            // A logarithmic spiral, with the second arm half a turn from the first. At t = 0 the
            // radius is 18 and the logarithm 0; at t = 1 it is 318, and the arm has wound 2.1 *
            // ln(17.7), about 6 radians, nearly a full turn. The gaussian term spreads the stars
            // around that line.
            float angle = float(arm) * 3.14159265f + std::log(radius / 18) * 2.1f + dice.gaussian() * 0.22f;
            float x, y;
            place(radius + dice.gaussian() * 10, angle, x, y);
            // The second draw happens only when the first misses, so the shares are 55% blue,
            // 31.5% teal and 13.5% dust.
            Color tint = dice.unit() < 0.55f ? armBlue : dice.unit() < 0.7f ? armTeal : dust;
            float fade = 1 - t * 0.75f;
            canvas.glow(x, y, dice.range(0.7f, 1.8f), light(tint, 0.16f * fade));
        }
    }
    for (int i = 0; i < 260; ++i) {
        float radius = std::fabs(dice.gaussian()) * 120 + 20;
        float x, y;
        place(radius, dice.range(0, 6.2831853f), x, y);
        canvas.glow(x, y, dice.range(1.5f, 3.0f), light(Color{231, 244, 248, 255}, 0.45f));
    }
    // Three spots on one centre, each narrower and stronger, add up to a white-hot middle: red
    // alone gains 0.09 + 0.55 + 0.9 = 1.54, which toImage then compresses.
    canvas.glow(cx, cy, 80, light(armBlue, 0.22f));
    canvas.glow(cx, cy, 34, light(core, 0.55f));
    canvas.glow(cx, cy, 12, light(core, 0.9f));
    return canvas.toImage();
}

}  // namespace vandrel::assets
