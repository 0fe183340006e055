// The galaxy leaves out what lies wholly outside its region. Checked against the whole
// picture (culling off) on busy scenes seen from many views: every primitive the culled list
// draws is one of the whole list's, in the same order, under the same transform and clip;
// and every primitive of the whole list that could light a pixel of the region (its bounds,
// worked out here on their own, come within a unit of it) is among them. Labels are
// primitives too, so the labels that show stand exactly where they stood.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "input_fixture.h"
#include "play/fleet_geometry.h"
#include "play/galaxy_draw.h"
#include "ui/text_metrics.h"
#include "sim/random.h"

namespace vandrel {
namespace {

using testing::planetAt;

// An affine map of the canvas: x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Vector2 apply(Vector2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    Affine then(const Affine& inner) const {  // this applied after inner
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
    }
    bool operator==(const Affine&) const = default;
};

// One drawing primitive with everything that decides its pixels.
struct Primitive {
    const DrawList* list;
    const DrawCommand* command;
    Affine transform;
    bool clipped;
    Rectangle clip;
};

std::vector<Primitive> primitivesOf(const DrawList& list) {
    std::vector<Primitive> out;
    std::vector<Affine> stack{Affine{}};
    bool clipped = false;
    Rectangle clip{};
    for (const DrawCommand& c : list.commands) {
        switch (c.op) {
            case DrawOp::Push: {
                float cs = std::cos(c.a * 3.14159265358979f / 180), sn = std::sin(c.a * 3.14159265358979f / 180);
                Affine local{cs * c.q.x, sn * c.q.x, -sn * c.q.y, cs * c.q.y, c.p.x, c.p.y};
                stack.push_back(stack.back().then(local));
                break;
            }
            case DrawOp::Pop:
                EXPECT_GT(stack.size(), 1u) << "a pop without its push";
                if (stack.size() > 1) stack.pop_back();
                break;
            case DrawOp::ClipOn:
                clipped = true;
                clip = {c.p.x, c.p.y, c.q.x, c.q.y};
                break;
            case DrawOp::ClipOff: clipped = false; break;
            default: out.push_back({&list, &c, stack.back(), clipped, clip});
        }
    }
    EXPECT_EQ(stack.size(), 1u) << "pushes left open";
    EXPECT_FALSE(clipped) << "clip left on";
    return out;
}

bool samePoints(const Primitive& x, const Primitive& y) {
    const DrawCommand &a = *x.command, &b = *y.command;
    if (a.op == DrawOp::Text) return std::strcmp(x.list->textAt(a), y.list->textAt(b)) == 0;
    if (a.op != DrawOp::Strip && a.op != DrawOp::Fan) return a.first == b.first;
    for (int32_t i = 0; i < a.count; ++i) {
        Vector2 p = x.list->points[size_t(a.first + i)], q = y.list->points[size_t(b.first + i)];
        if (p.x != q.x || p.y != q.y) return false;
    }
    return true;
}

bool same(const Primitive& x, const Primitive& y) {
    const DrawCommand &a = *x.command, &b = *y.command;
    auto colour = [](Color p, Color q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; };
    return a.op == b.op && colour(a.colour, b.colour) && colour(a.colour2, b.colour2) && a.p.x == b.p.x &&
           a.p.y == b.p.y && a.q.x == b.q.x && a.q.y == b.q.y && a.r.x == b.r.x && a.r.y == b.r.y && a.a == b.a &&
           a.b == b.b && a.c == b.c && a.d == b.d && a.count == b.count && samePoints(x, y) &&
           x.transform == y.transform && x.clipped == y.clipped && x.clip.x == y.clip.x && x.clip.y == y.clip.y &&
           x.clip.width == y.clip.width && x.clip.height == y.clip.height;
}

// Canvas bounds of a primitive, generous: the shape's points mapped, round shapes by their
// centre and radius (stretched as far as the transform stretches), a line's width likewise.
Rectangle canvasBounds(const Primitive& primitive) {
    const DrawCommand& c = *primitive.command;
    const Affine& m = primitive.transform;
    float squares = (m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d) / 2;
    float spread = std::sqrt((m.a * m.a + m.b * m.b - m.c * m.c - m.d * m.d) * (m.a * m.a + m.b * m.b - m.c * m.c - m.d * m.d) / 4 +
                             (m.a * m.c + m.b * m.d) * (m.a * m.c + m.b * m.d));
    float stretch = std::sqrt(squares + spread);  // the largest factor a length is stretched by
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto cover = [&](Vector2 local, float pad) {
        Vector2 q = m.apply(local);
        float r = pad * stretch;
        x0 = std::min(x0, q.x - r), y0 = std::min(y0, q.y - r), x1 = std::max(x1, q.x + r), y1 = std::max(y1, q.y + r);
    };
    auto coverPoints = [&](float pad) {
        for (int32_t i = 0; i < c.count; ++i) cover(primitive.list->points[size_t(c.first + i)], pad);
    };
    auto coverBox = [&](float l, float t, float r, float b) {
        for (Vector2 corner : {Vector2{l, t}, Vector2{r, t}, Vector2{l, b}, Vector2{r, b}}) cover(corner, 0);
    };
    switch (c.op) {
        case DrawOp::Circle:
        case DrawOp::Gradient:
        case DrawOp::Poly: cover(c.p, std::fabs(c.a)); break;
        case DrawOp::Ring: cover(c.p, std::max(std::fabs(c.a), std::fabs(c.b))); break;
        case DrawOp::Ellipse: cover(c.p, std::max(std::fabs(c.a), std::fabs(c.b))); break;
        case DrawOp::Line:
            cover(c.p, c.a / 2);
            cover(c.q, c.a / 2);
            break;
        case DrawOp::Strip: coverPoints(c.a / 2); break;
        case DrawOp::Fan: coverPoints(0); break;
        case DrawOp::Triangle:
            cover(c.p, 0);
            cover(c.q, 0);
            cover(c.r, 0);
            break;
        case DrawOp::Rect:
        case DrawOp::RectLines:
        case DrawOp::VGradient: coverBox(c.p.x, c.p.y, c.p.x + c.q.x, c.p.y + c.q.y); break;
        case DrawOp::Text:
            coverBox(c.p.x, c.p.y, c.p.x + textWidth(primitive.list->textAt(c), c.a, c.b), c.p.y + c.a);
            break;
        case DrawOp::Texture: coverBox(c.r.x, c.r.y, c.r.x + c.a, c.r.y + c.b); break;
        default: break;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

constexpr float kReach = 1;  // a primitive this close to the region may light one of its pixels

bool mayShow(const Primitive& p) {
    if (!p.clipped) return true;
    Rectangle b = canvasBounds(p), r = p.clip;
    return b.x < r.x + r.width + kReach && r.x - kReach < b.x + b.width && b.y < r.y + r.height + kReach &&
           r.y - kReach < b.y + b.height;
}

bool crossesEdge(const Primitive& p) {
    Rectangle b = canvasBounds(p), r = p.clip;
    return p.clipped && (b.x < r.x || b.y < r.y || b.x + b.width > r.x + r.width || b.y + b.height > r.y + r.height);
}

struct Tally {
    size_t whole = 0, culled = 0, crossing = 0, labelsCrossing = 0;
};

// Compares one view's culled and whole lists; returns false after the first fault.
bool cullsOnlyTheUnseen(Match& match, const GalaxyView& view, const PlaySettings& settings, Tally& tally,
                        const std::string& where) {
    DrawList whole, culled;
    const PlayView playView;
    Match copy = match;  // both lists from the same state, caches included
    buildGalaxy(whole, copy, playView, view, settings, {-1, -1}, false);
    copy = match;
    buildGalaxy(culled, copy, playView, view, settings, {-1, -1}, true);
    std::vector<Primitive> all = primitivesOf(whole), kept = primitivesOf(culled);
    tally.whole += all.size();
    tally.culled += kept.size();
    size_t next = 0;
    for (const Primitive& p : kept) {
        size_t from = next;
        while (next < all.size() && !same(all[next], p)) {
            if (mayShow(all[next])) {
                ADD_FAILURE() << where << ": primitive " << next << " (op " << int(all[next].command->op)
                              << ") could show but was left out";
                return false;
            }
            ++next;
        }
        if (next == all.size()) {
            ADD_FAILURE() << where << ": culled primitive after " << from << " (op " << int(p.command->op)
                          << ") is not in the whole list in order";
            return false;
        }
        if (crossesEdge(all[next])) {
            ++tally.crossing;
            if (p.command->op == DrawOp::Rect) ++tally.labelsCrossing;
        }
        ++next;
    }
    for (; next < all.size(); ++next) {
        if (mayShow(all[next])) {
            ADD_FAILURE() << where << ": trailing primitive " << next << " (op " << int(all[next].command->op)
                          << ") could show but was left out";
            return false;
        }
    }
    return true;
}

// A busy real-time or turn-based match: owned planets launching at random, a few ticks on,
// some of the launches just landed as notices.
Match busyMatch(uint32_t seed, bool fields, MatchMode mode, size_t fleets) {
    Mt19937 rng(seed);
    std::vector<Planet> planets;
    for (int32_t i = 0; i < 40; ++i) {
        Planet p = planetAt((i % 8) * 150 + uniformInt(rng, -40, 40), (i / 8) * 140 + uniformInt(rng, -40, 40),
                            i < 26 ? 1 + i % 5 : 0, uniformInt(rng, 20, 300), uniformInt(rng, 0, 7));
        if (i % 7 == 3) p.name = "A rather long planet name";
        planets.push_back(p);
    }
    std::vector<HazardField> hazards;
    for (int32_t i = 0; fields && i < 8; ++i) {
        HazardField f = testing::fieldAt(i % 3 == 0 ? "vortex" : "asteroids", (i % 4) * 300 + 130 + uniformInt(rng, -40, 40),
                                         (i / 4) * 300 + 150 + uniformInt(rng, -40, 40), uniformInt(rng, 25, 60),
                                         i % 3 == 0 ? 8 : 0);
        f.id = "f" + std::to_string(i);
        f.loss = uniformInt(rng, 5, 30);
        hazards.push_back(f);
    }
    // Flown in real time; a turn-based match then shows the same flights with times in turns.
    Match match = testing::matchOn(planets, MatchMode::RealTime, hazards);
    GameState& state = match.state;
    std::vector<Impact> impacts;
    int32_t count = int32_t(state.planets.size());
    while (state.fleets.size() < fleets && !state.gameOver) {
        for (int launches = 0; launches < 20; ++launches) {
            uint64_t source = uint64_t(uniformInt(rng, 0, count - 1)), target = uint64_t(uniformInt(rng, 0, count - 1));
            const Planet& from = state.planets[source];
            if (from.owner == 0 || from.ships < 4 || source == target) continue;
            state.launch(from.owner, source, target, uniformInt(rng, 1, from.ships / 4));
        }
        state.stepTick(impacts);
    }
    state.mode = mode;
    for (size_t i = 0; i < 24 && i < state.fleets.size(); ++i) {
        ImpactNotice notice;
        notice.impact.fleet = state.fleets[i * 5 % state.fleets.size()];
        notice.impact.previousOwner = int32_t(i % 4);
        notice.impact.repelled = i % 3 == 0;
        notice.age = 0.11f * float(i);
        match.notices.push_back(notice);
    }
    match.displayLag = 0.4;
    return match;
}

// The views: fitted; the opening one; and zoomed in at 1.4 and 3 with the centre swept over
// the content (held inside it by the view), which puts planets, labels, notices and paths
// across every edge of the region.
std::vector<GalaxyView> viewsOf(const Match& match, bool floating) {
    std::vector<GalaxyView> views;
    GalaxyView base;
    base.floating = floating;
    base.reset(match.state.planets, match.state.fields);
    views.push_back(base);
    GalaxyView fitted = base;
    fitted.zoomAbout({480, 283}, {480, 283}, fitted.fitZoom / fitted.zoom);
    views.push_back(fitted);
    for (float zoom : {1.4f, 3.0f}) {
        for (float u : {0.0f, 0.15f, 0.3f, 0.45f, 0.62f, 0.8f, 1.0f}) {
            for (float v : {0.0f, 0.25f, 0.45f, 0.7f, 1.0f}) {
                GalaxyView view = fitted;
                view.zoom = zoom;
                view.centerX = view.contentX + u * view.contentW;
                view.centerY = view.contentY + v * view.contentH;
                view.clamp();
                views.push_back(view);
            }
        }
    }
    return views;
}

TEST(GalaxyCulling, LeavesOutOnlyWhatCannotShow) {
    struct Case {
        uint32_t seed;
        bool fields;
        MatchMode mode;
        bool floating;
        bool hidePaths;
        bool focus;
    };
    // Every combination of the settings turns up over the seeds.
    std::vector<Case> cases;
    for (uint32_t seed = 3; seed < 15; ++seed)
        cases.push_back({seed, seed % 2 == 1, seed % 3 == 0 ? MatchMode::TurnBased : MatchMode::RealTime, seed % 4 < 2,
                         seed % 5 < 2, seed % 3 != 1});
    Tally tally;
    for (const Case& c : cases) {
        PlayView playView;
        Match match = busyMatch(c.seed, c.fields, c.mode, 260);
        ASSERT_GE(match.state.fleets.size(), 200u);
        if (c.focus) playView.selection = {0, 9};
        PlaySettings settings;
        settings.fleetFloating = c.floating;
        settings.hidePathBehindShips = c.hidePaths;
        std::vector<GalaxyView> views = viewsOf(match, c.floating);
        for (size_t v = 0; v < views.size(); ++v) {
            std::string where = "seed " + std::to_string(c.seed) + " view " + std::to_string(v) + " zoom " +
                                std::to_string(views[v].zoom);
            ASSERT_TRUE(cullsOnlyTheUnseen(match, views[v], settings, tally, where));
        }
    }
    // Not an empty check: most of the zoomed-in pictures lie outside, and much of what is
    // kept sticks out over an edge, labels among it.
    EXPECT_LT(tally.culled * 2, tally.whole);
    EXPECT_GT(tally.crossing, 500u);
    EXPECT_GT(tally.labelsCrossing, 20u);
}

// Labels of fleets off the region stand straight above their anchors and may reach into it,
// from below or, when wide, from the side; those must still be drawn and placed, as later
// labels keep clear of them.
TEST(GalaxyCulling, LabelsReachingInFromOutsideStillCount) {
    struct Case {
        const char* name;
        Planet from, to;
        int32_t ships;  // wide counts reach far to the side
        Vector2 offEdge;  // where the fleets' line lies off the region, canvas units
    };
    const Case cases[] = {
        {"below", planetAt(100, 300, 1, 50), planetAt(700, 300, 2, 50), 3, {0, 15}},
        {"left", planetAt(400, 0, 1, 50), planetAt(400, 500, 2, 50), 123456789, {-30, 0}},
    };
    for (const Case& c : cases) {
        Match match = testing::matchOn({c.from, c.to, planetAt(0, 0, 0, 5), planetAt(1000, 600, 0, 5)}, MatchMode::TurnBased);
        for (int i = 0; i < 30; ++i)
            match.state.fleets.push_back({1 + i % 2, uint64_t(i % 2), uint64_t(1 - i % 2), c.ships + i, -i, 40 - i});
        GalaxyView view;
        view.floating = false;
        view.reset(match.state.planets, match.state.fields);
        view.zoom = 3;
        // The fleets' line through the middle of the two planets, just beyond the chosen edge.
        Vector2 line = layoutPosition(float(c.from.x + c.to.x) / 2, float(c.from.y + c.to.y) / 2, false);
        view.centerX = c.offEdge.x == 0 ? line.x : line.x + (480 - c.offEdge.x) / view.zoom;
        view.centerY = c.offEdge.y == 0 ? line.y : line.y - (view.regionHeight() / 2 + c.offEdge.y) / view.zoom;
        view.clamp();
        Tally tally;
        PlaySettings settings;
        settings.fleetFloating = false;
        EXPECT_TRUE(cullsOnlyTheUnseen(match, view, settings, tally, c.name));
        EXPECT_GT(tally.labelsCrossing, 0u) << c.name;
        EXPECT_LT(tally.culled, tally.whole) << c.name;
    }
}

// A vortex with a core as large as the field: its ring around the core reaches 1.15 times
// the field's drawn size, beyond the field's own rim.
TEST(GalaxyCulling, AFieldsRingReachingInStillCounts) {
    Match match = testing::matchOn({planetAt(0, 0, 1, 50), planetAt(1000, 500, 2, 50)}, MatchMode::TurnBased,
                                   {testing::fieldAt("vortex", 500, 250, 40, 40)});
    GalaxyView view;
    view.floating = false;
    view.reset(match.state.planets, match.state.fields);
    view.zoom = 3;
    // The field's centre 1.1 drawn sizes left of the region's left edge.
    Vector2 centre = layoutPosition(500, 250, false);
    view.centerX = centre.x + (480 + 1.1f * 40 * 3) / view.zoom;
    view.centerY = centre.y;
    view.clamp();
    Tally tally;
    PlaySettings settings;
    settings.fleetFloating = false;
    EXPECT_TRUE(cullsOnlyTheUnseen(match, view, settings, tally, "vortex"));
    EXPECT_GT(tally.crossing, 0u);
}

}  // namespace
}  // namespace vandrel
