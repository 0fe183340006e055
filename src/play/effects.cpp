/*
 * Turns an animation time and a few positions into shapes appended to a DrawList, keeping no state
 * between calls. Time is scaled to a progress from 0 to 1, often eased, and an effect past its
 * lifetime adds nothing. landingEffect derives a seed and a contact point from the notice and
 * picks the repelled or the captured drawing, which both combine flash and sparks with shapes of
 * their own. victoryCelebration layers background, fireworks, fly-by and title in that order, so
 * the title ends up on top.
 */
#include "play/effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "play/match_clock.h"
#include "ui/text_metrics.h"

namespace vandrel {

namespace {

using namespace effect_colours;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegrees = 180 / kPi;

// Stream constants of the particle hash.
constexpr uint32_t kAngleStream = uint32_t(-1640531527);
constexpr uint32_t kDistanceStream = 1788458156;
constexpr uint32_t kSizeStream = 922480543;
constexpr uint32_t kFireStream = 56502930;
constexpr uint32_t kSparkReachStream = 295853258;
constexpr uint32_t kSparkSizeStream = uint32_t(-2062729253);

constexpr Color kVortexBase{164, 138, 252, 255};
constexpr Color kAsteroidBase{232, 179, 105, 255};
constexpr Color kVortexFront{219, 158, 215, 255};
constexpr Color kVortexGlint{255, 222, 193, 255};
constexpr Color kBlack{0, 0, 0, 255};

constexpr float kFlashSeconds = 1.65f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
Vector2 add(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
Vector2 mul(Vector2 a, float k) { return {a.x * k, a.y * k}; }
Vector2 polar(float angle, float distance) { return {std::cos(angle) * distance, std::sin(angle) * distance}; }

void glow(DrawList& list, Vector2 centre, float radius, Color colour, float opacity) {
    if (opacity <= 0 || radius <= 0) return;
    list.gradient(centre, radius, at(colour, opacity), at(colour, 0));
}

void vortexLook(DrawList& list, const HazardField& field, float s, float spread) {
    float k = std::min(s, std::max(2.0f, float(field.coreRadius) * spread));
    float d = std::min(2.4f * k, s);
    constexpr Vector2 squash{1, 0.25f};
    list.push({0, 0}, -19);
    list.push({0, 0}, 0, squash);
    // This half of the ring goes in before the black core and the other half after it, so the
    // tilted disc seems to pass behind the core and then in front of it.
    list.ring({0, 0}, 0.7f * d, d, 180, 360, 40, at(kVortexBase, 0.52f));
    list.pop();
    list.ring({0, 0}, k, 1.15f * k, 0, 360, 48, at(kVortexBase, 0.75f));
    list.circle({0, 0}, k, kBlack);
    list.push({0, 0}, 0, squash);
    list.ring({0, 0}, 0.7f * d, d, 0, 180, 40, kVortexFront);
    list.ring({0, 0}, 0.77f * d, 0.84f * d, 0, 180, 40, kVortexGlint);
    list.pop();
    list.pop();
}

void asteroidsLook(DrawList& list, float s) {
    for (int32_t i = 0; i < 23; ++i) {
        // Steps of 2.4 radians are close to the golden angle, which keeps the rocks from lining up
        // in spokes, and the square root spreads them evenly by area. The last one, i = 22, sits
        // at sqrt(22.4 / 24) = 0.97 of the radius.
        Vector2 rock = polar(2.4f * float(i), std::sqrt((float(i) + 0.4f) / 24) * s);
        float size = std::min(float(i % 3 + 2), s / 8);
        list.poly(rock, 5, size, 23.0f * float(i), at(kAsteroidBase, 0.72f));
        list.poly(add(rock, {-0.22f * size, -0.22f * size}), 4, 0.55f * size, 15.0f * float(i),
                  at(kAsteroidBase, 0.9f));
    }
}

}  // namespace

// The mixing relies on unsigned arithmetic wrapping. The low 16 bits are divided by 65535, so both
// 0 and 1 can come out. Different values of k give one particle separate numbers for its angle,
// distance and size.
float particleHash(uint32_t seed, uint32_t i, uint32_t k) {
    uint32_t v = seed - i * 1640531527u + k;
    v ^= v >> 16;
    v *= 569420461u;
    v ^= v >> 15;
    return float(v & 65535u) / 65535.0f;
}

void fieldLook(DrawList& list, const HazardField& field, Vector2 centre, float spread, bool floating) {
    bool vortex = field.kind == "vortex";
    Color base = vortex ? kVortexBase : kAsteroidBase;
    float s = float(field.radius) * spread;
    list.push(centre, 0, {1, floating ? 1.04f : 1});
    list.circle({0, 0}, s, at(base, 0.09f));
    list.ring({0, 0}, std::max(s - 1, 0.0f), s, 0, 360, 64, at(base, 0.62f));
    if (vortex)
        vortexLook(list, field, s, spread);
    else
        asteroidsLook(list, s);
    list.pop();
}

// The shapes are laid out in a local frame with the nose at x = 17, and the pushed transform turns
// +x onto the heading. The flame radius swings between 6.7 and 10.3 with the phase.
void shipSprite(DrawList& list, Vector2 position, Vector2 heading, float scale, Color c, Color tint, float phase) {
    auto tone = [&](Color colour) { return tinted(colour, tint); };
    float e = 8.5f + 1.8f * std::sin(phase);
    list.push(position, std::atan2(heading.y, heading.x) * kDegrees, {scale, scale});
    for (float y : {-6.0f, 6.0f}) list.gradient({-12, y}, e, tone(at(c, 0.65f)), tone(at(c, 0)));
    for (float y : {-6.0f, 6.0f}) list.ellipse({-13, y}, e, 2.5f, tone(at(c, 0.72f)));
    for (float y : {-6.0f, 6.0f}) list.ellipse({-12, y}, 0.6f * e, 1.2f, tone(white));
    list.fan({{8, 0}, {-6, -9}, {-12, -9}, {-8, 0}, {-12, 9}, {-6, 9}}, tone(mix(ink, c, 0.48f)));
    for (float y : {-7.0f, 5.0f}) list.rect({-11, y, 11, 3}, tone(steel));
    for (float y : {-7.0f, 5.0f}) list.rect({-9, y, 3, 3}, tone(c));
    list.fan({{17, 0}, {7, -3.5f}, {-5, -4}, {-11, -2}, {-11, 2}, {-5, 4}, {7, 3.5f}}, tone(steel));
    list.triangle({17, 0}, {-10, 0}, {-5, 4}, tone(mix(ink, c, 0.38f)));
    list.triangle({9, 0}, {2, -2.3f}, {-1, 0}, tone(c));
    list.triangle({9, 0}, {-1, 0}, {2, 2}, tone(ink));
    list.line({-8, 0}, {-3, 0}, 1.6f, tone(c));
    list.pop();
}

uint32_t noticeSeed(const Impact& impact) {
    const Fleet& f = impact.fleet;
    return uint32_t(f.arrivalTick) * 31u + uint32_t(f.source) * 17u + uint32_t(f.target) * 7u + uint32_t(f.ships);
}

// A negative t draws nothing, which lets capturedEffect delay its second flash by passing t -
// 0.17. The fire's strength h reaches 0 at a = 1 / 1.75, about 0.94 s in, while the smoke lasts
// the full 1.65 s.
void flash(DrawList& list, Vector2 position, float t, float z, uint32_t seed) {
    if (t < 0 || t >= kFlashSeconds) return;
    float a = t / kFlashSeconds, d = std::sqrt(a), h = 1 - std::min(1.0f, 1.75f * a);
    glow(list, position, (d + 1.3f) * z, ember, 0.85f * (1 - a));
    for (uint32_t i = 0; i < 11; ++i) {
        // Each puff has its own eleventh of the circle and the hash only moves it within that
        // sector, so the puffs cannot all bunch up on one side.
        float angle = (particleHash(seed, i, kAngleStream) + float(i)) * 2 * kPi / 11;
        float distance = (0.52f * particleHash(seed, i, kDistanceStream) + 0.48f) * d * z;
        float radius = (0.18f * particleHash(seed, i, kSizeStream) + 0.25f) * z * (d + 1);
        Vector2 puff = add(position, polar(angle, distance));
        list.circle(puff, radius, at(mix(brick, smoke, a), 0.9f * (1 - a)));
        if (h > 0) {
            list.circle(puff, 0.83f * radius, at(ember, (0.48f * particleHash(seed, i, kFireStream) + 0.52f) * h));
            glow(list, puff, 0.68f * radius, pale, h);
        }
    }
    glow(list, position, (h + 0.3f) * z, pale, h);
}

void sparks(DrawList& list, Vector2 position, float t, float lifetime, float reach, uint32_t seed, Color c) {
    // The spread starts fast and slows down: at half the lifetime, b = 0.5, it is already 0.75.
    // The lifetime divides here, so it must be above 0.
    float b = clamp01(t / lifetime), spread = 2 * b - b * b;
    if (b >= 1) return;
    for (uint32_t i = 0; i < 25; ++i) {
        float angle = (particleHash(seed, i, kAngleStream) + float(i)) * 2 * kPi / 25;
        float distance = (0.65f * particleHash(seed, i, kSparkReachStream) + 0.35f) * reach * spread;
        Vector2 direction = polar(angle, 1);
        Vector2 tip = add(position, mul(direction, distance));
        // Of the 25 particles, the 9 whose index is divisible by 3 are spinning triangles and the
        // other 16 are streaks, which shorten to nothing as b nears 1.
        if (i % 3 != 0) {
            float length = (0.1f * distance + 3) * (1 - b);
            list.line(add(position, mul(direction, distance - length)), tip, 1.7f, at(mix(pale, ember, b), 1 - b));
        } else {
            float radius = (4 * particleHash(seed, i, kSparkSizeStream) + 3.5f) * (1 - b / 2);
            float spin = (8 * float(i) + 75) * t + angle * kDegrees;
            list.poly(tip, 3, radius, spin, at(mix(pale, c, std::min(1.0f, 2.5f * b)), 1 - b));
        }
    }
}

namespace {

void repelledEffect(DrawList& list, float t, uint32_t seed, Vector2 p, float r, Vector2 d, Vector2 contact,
                    Color attacker, Color defender) {
    // The direction d runs from the fleet towards the target, so the shield arc is centred on -d
    // and covers 67 degrees to either side.
    float towardAttacker = std::atan2(-d.y, -d.x) * kDegrees;
    float shield = 1 - std::min(1.0f, t / 1.1f);
    if (shield > 0) list.ring(p, r + 2, r + 5, towardAttacker - 67, towardAttacker + 67, 40, at(defender, shield));
    flash(list, contact, t, 24, seed);
    float k = std::min(1.0f, t / 1.6f);
    if (k < 1) {
        Vector2 side{-d.y, d.x};
        float heading = std::atan2(d.y, d.x) * kDegrees;
        for (float i : {-1.0f, 1.0f}) {
            // The two pieces drift back along -d and apart along the side vector. As k nears 1
            // they are 22 and 34 units back from the contact point and 37 to either side, having
            // spun 205 degrees in opposite directions.
            Vector2 ship = add(add(contact, mul(d, -((6 * i + 23) * k + 5))), mul(side, i * (31 * k + 6)));
            list.push(ship, heading + i * 205 * k);
            list.rect({-6, -2, 11, 4}, at(attacker, 1 - k));
            list.rect({-5, -1, 7, 2}, at(effect_colours::ink, 1 - k));
            list.triangle({7, -1}, {3, -2}, {3, 2}, at(effect_colours::pale, 1 - k));
            list.pop();
        }
    }
    sparks(list, contact, t, kRepelledNoticeSeconds, 61, seed, attacker);
}

void capturedEffect(DrawList& list, float t, uint32_t seed, Vector2 p, float r, Vector2 contact, Color attacker,
                    Color defender) {
    float g = 1 - clamp01((t - 0.28f) / 0.95f);
    if (g > 0) {
        list.circle(p, r, at(mix(defender, effect_colours::ink, 0.5f), g));
        for (uint32_t i = 0; i < 6; ++i) {
            float u = (0.55f * particleHash(seed, i, kAngleStream) + float(i)) * 60 / kDegrees;
            Vector2 bend = add(p, polar(u + 0.34f, 0.48f * r));
            list.line(p, bend, 2.6f, at(effect_colours::ember, g));
            list.line(bend, add(p, polar(u, r)), 1.6f, at(effect_colours::pale, g));
        }
    }
    float q = clamp01(t / 1.45f);
    if (q < 1) {
        float rho = (2 * q - q * q) * 52 + r;
        list.ring(p, rho, rho + 3 * (1 - q), 0, 360, 72, at(effect_colours::ember, 0.85f * (1 - q)));
    }
    flash(list, contact, t, 17, seed);
    flash(list, p, t - 0.17f, 36, seed + 17);
    sparks(list, p, t, kCaptureNoticeSeconds, 90, seed, defender);
    // The product of two ramps: the arcs fade in from 0.7 to 1.25 s and out over the notice's last
    // 0.65 s, so they are gone by the time landingEffect stops drawing.
    float crown = clamp01((t - 0.7f) / 0.55f) * clamp01((kCaptureNoticeSeconds - t) / 0.65f);
    if (crown > 0) {
        for (int32_t i = 0; i < 3; ++i) {
            float start = 120.0f * float(i) + 38 * t;
            list.ring(p, r + 4, r + 6, start, start + 80, 20, at(attacker, crown));
        }
    }
}

}  // namespace

void landingEffect(DrawList& list, const ImpactNotice& notice, Vector2 p, float r, Vector2 d, Color attacker,
                   Color defender) {
    float t = notice.age;
    uint32_t seed = noticeSeed(notice.impact);
    // With d of unit length the contact point lies 13 beyond the target's rim, on the side the
    // fleet came from.
    Vector2 contact = add(p, mul(d, -(r + 13)));
    if (notice.impact.repelled) {
        if (t < kRepelledNoticeSeconds) repelledEffect(list, t, seed, p, r, d, contact, attacker, defender);
    } else if (t < kCaptureNoticeSeconds) {
        capturedEffect(list, t, seed, p, r, contact, attacker, defender);
    }
}

namespace {

struct Firework {
    float x, y, start, radius;
    Color colour;
};

// The last burst starts at 3.61 s and lasts 1.35 s, so it ends at 4.96 s, just before the
// celebration's clock stops at 5. A start later than 3.65 would leave a half-finished burst frozen
// on the screen.
constexpr Firework kFireworks[] = {
    {202, 118, 0.45f, 75, gold},  {758, 135, 0.88f, 84, teal}, {286, 204, 1.50f, 48, salmon},
    {864, 78, 1.94f, 58, gold},   {112, 74, 2.55f, 64, teal},  {701, 166, 2.97f, 71, salmon},
    {228, 130, 3.53f, 92, gold},  {788, 105, 3.61f, 94, gold},
};

void firework(DrawList& list, const Firework& f, float time) {
    float tau = time - f.start;
    if (tau >= -0.35f && tau < 0) {
        float u = -tau / 0.35f;
        Vector2 head{f.x - 15 * u, f.y + 82 * u * u};
        list.line(add(head, {-3, 12}), head, 1.6f, f.colour);
        list.circle(head, 2, cream);
        return;
    }
    if (tau < 0 || tau >= 1.35f) return;
    // The tail is capped at the reach; without that the streaks would begin on the far side of the
    // centre in the first moments of the burst.
    float s = tau / 1.35f, c = 1 - s, reach = 1 - c * c * c, tail = std::min(0.15f * c, reach), fall = 23 * s * s;
    Vector2 centre{f.x, f.y + fall};
    for (int32_t i = 0; i < 34; ++i) {
        float angle = f.start + float(i) * 2 * kPi / 34;
        float length = (0.32f * std::sin(13.7f * float(i) + 1) + 0.68f) * f.radius;
        Vector2 direction = polar(angle, 1);
        Vector2 tip = add(centre, mul(direction, reach * length));
        list.line(add(tip, mul(direction, -tail * length)), tip, 1.8f, at(f.colour, c));
        list.circle(tip, 1.65f - 0.75f * s, at(i % 3 == 0 ? cream : f.colour, 1 - s * s));
    }
}

void flyBy(DrawList& list, float time) {
    if (time < 0.4f || time > 3.5f) return;
    float e = (time - 0.4f) / 3.1f;
    float x = 1200 * e - 75, y = 286 - 88 * e - 38 * std::sin(kPi * e);
    // The derivative of the curve above: 119.38 is 38 times pi, and 1200 is how far x moves as e
    // goes from 0 to 1. Change it together with the path, or the ships will point off their
    // course.
    float slope = (-88 - 119.38f * std::cos(kPi * e)) / 1200;
    float norm = std::sqrt(1 + slope * slope);
    Vector2 heading{1 / norm, slope / norm};
    for (int32_t i = -1; i <= 1; ++i) {
        Vector2 ship{x - 32 * float(std::abs(i)), y + 13 * float(i)};
        Color colour = i == 0 ? gold : teal;
        list.line(add(ship, mul(heading, -51)), ship, 2, at(colour, 0.7f));
        shipSprite(list, ship, heading, 0.63f, colour, kNoTint, 14 * time + float(i));
    }
}

void victoryTitle(DrawList& list, float time) {
    // The title grows from size 75 to 85 within 0.85 s and is measured again on every call, so it
    // stays centred on x = 480 while it grows.
    float k = std::min(1.0f, time / 0.85f), a = 1 - (1 - k) * (1 - k) * (1 - k);
    float size = 75 + 10 * a, spacing = 4 + 4 * a;
    const char* title = "VICTORY!";
    float x = 480 - textWidth(title, size, spacing) / 2, y = 87 - 12 * a;
    list.text(title, {x + 2, y + 6}, size, {16, 32, 48, 255}, spacing);
    list.text(title, {x, y + 3}, size, {183, 117, 48, 255}, spacing);
    list.text(title, {x, y}, size, cream, spacing);
    float wing = 65 * a + 35;
    list.line({468 - wing, 168}, {468, 168}, 1.5f, gold);
    list.line({492, 168}, {492 + wing, 168}, 1.5f, gold);
    list.poly({480, 168}, 4, 5, 0, gold);
}

}  // namespace

void victoryCelebration(DrawList& list, float time, const Texture2D& picture) {
    if (picture.id != 0 && picture.width > 0 && picture.height > 0) {
        float p = std::min(1.0f, time / kVictorySeconds);
        float w = float(picture.width), h = float(picture.height);
        // The larger ratio makes the picture cover the canvas and crops the rest. At the end a
        // 1920 by 1200 picture takes max(0.5, 0.45) = 0.5 and is drawn 960 by 600, losing 30 above
        // and below; at the start it is 5.5% larger.
        float scale = std::max(960 / w, 540 / h) * (1 + 0.055f * (1 - p) * (1 - p));
        Rectangle dest{480 - w * scale / 2, 270 - h * scale / 2, w * scale, h * scale};
        list.texture(picture, {0, 0, w, h}, dest, kNoTint);
    } else {
        list.verticalGradient({0, 0, 960, 540}, {8, 18, 40, 255}, {24, 78, 95, 255});
    }
    for (const Firework& f : kFireworks) firework(list, f, time);
    flyBy(list, time);
    victoryTitle(list, time);
}

}  // namespace vandrel
