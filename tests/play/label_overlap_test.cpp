// Fleet labels that end up over planet names, production labels or each other, as players
// meet them: each scene is drawn through the galaxy's draw list, and every label it places
// is checked against the placement rule worked out here in doubles. A label keeps clear of
// the labels placed before it, of the markers of earlier ship counts (circles of radius 12)
// and of the planet discs widened by 2, taking the first of its tries around the anchor that
// is clear, or the last try when none is. Planet names and production labels are none of
// these, so a label may cover them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "input_fixture.h"
#include "ui/palette.h"
#include "ui/widgets.h"
#include "play/fleet_geometry.h"
#include "play/galaxy_draw.h"
#include "play/label_placement.h"
#include "ui/text_metrics.h"

namespace vandrel {
namespace {

using testing::matchOn;

constexpr Vector2 kNoPointer{-1, -1};
// Rounding of float sums: a box that meets a circle or another box within this only touches it.
constexpr double kTouch = 1e-4;
// The rule's sizes: the circle kept around an earlier ship count's anchor, how much wider
// than a planet's disc the kept disc is.
constexpr double kMarkerCircle = 12;
constexpr double kDiscWidening = 2;

struct Box {
    double x, y, w, h;
};

Box boxOf(Rectangle r) { return {r.x, r.y, r.width, r.height}; }

// The area two boxes share, as its width and height (0 when apart).
std::pair<double, double> shared(Box a, Box b) {
    return {std::max(0.0, std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x)),
            std::max(0.0, std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y))};
}

bool overlaps(Box a, Box b) {
    auto [w, h] = shared(a, b);
    return w > kTouch && h > kTouch;
}

double distanceToBox(Box b, Vector2 p) {
    double dx = std::max({b.x - p.x, 0.0, double(p.x) - (b.x + b.w)});
    double dy = std::max({b.y - p.y, 0.0, double(p.y) - (b.y + b.h)});
    return std::sqrt(dx * dx + dy * dy);
}

struct PlacedLabel {
    std::string text;
    Box box;
    Vector2 anchor;
    bool shipCount;
};

struct Picture {
    std::vector<PlacedLabel> labels;  // in the order they are placed
    GalaxyView view;
    Rectangle visible;
};

// The scene drawn at its opening view. No planet is selected, so every label is in the
// highlighted group: ship counts in fleet order, then one time label per trip.
Picture draw(Match& match) {
    PlayView playView;
    Picture picture;
    GalaxyView& view = picture.view;
    view.reset(match.state.planets, match.state.fields);
    DrawList list;
    buildGalaxy(list, match, playView, view, {}, kNoPointer);
    const Color box = at(palette::background, 0.78f);
    for (size_t i = 0; i + 1 < list.commands.size(); ++i) {
        const DrawCommand& c = list.commands[i];
        if (c.op != DrawOp::Rect || c.q.y != kFleetLabelHeight || c.colour.a != box.a || c.colour.r != box.r) continue;
        picture.labels.push_back({list.textAt(list.commands[i + 1]), {c.p.x, c.p.y, c.q.x, c.q.y}, {}, false});
    }
    // Where each label is anchored: a ship count at its marker, a trip's time label at the
    // middle of the track ahead of its first fleet.
    GameState& state = match.state;
    const double t = displayTime(match);
    std::vector<Vector2> anchors;
    std::vector<bool> shipCounts;
    std::vector<double> fractions;
    std::map<std::pair<uint64_t, uint64_t>, FleetTrack> tracks;
    for (const Fleet& fleet : state.fleets) {
        auto key = std::make_pair(fleet.source, fleet.target);
        if (!tracks.count(key)) tracks[key] = fleetTrack(state, view, fleet.source, fleet.target);
        FleetPlacement placement = placeFleet(state, tracks[key], fleet, t);
        anchors.push_back(placement.position);
        shipCounts.push_back(true);
        fractions.push_back(placement.fraction);
    }
    std::map<std::tuple<uint64_t, uint64_t, int64_t>, bool> trips;
    for (size_t i = 0; i < state.fleets.size(); ++i) {
        const Fleet& fleet = state.fleets[i];
        if (std::exchange(trips[{fleet.source, fleet.target, fleet.arrivalTick}], true)) continue;
        anchors.push_back(trackPoint(tracks[{fleet.source, fleet.target}], (fractions[i] + 1) / 2));
        shipCounts.push_back(false);
    }
    EXPECT_EQ(anchors.size(), picture.labels.size());
    for (size_t i = 0; i < std::min(anchors.size(), picture.labels.size()); ++i) {
        picture.labels[i].anchor = anchors[i];
        picture.labels[i].shipCount = shipCounts[i];
    }
    Vector2 a = screenToDraw(view, {0, kGalaxyTop});
    Vector2 b = screenToDraw(view, {kCanvasWidth, kGalaxyTop + view.regionHeight()});
    picture.visible = {a.x, a.y, b.x - a.x, b.y - a.y};
    return picture;
}

// What label i may not overlap under the rule, if `box` overlaps any of it.
std::optional<std::string> obstacleUnder(const Picture& picture, const std::vector<Planet>& planets, size_t i, Box box) {
    for (size_t j = 0; j < i; ++j) {
        const PlacedLabel& earlier = picture.labels[j];
        if (overlaps(box, earlier.box)) return "label \"" + earlier.text + "\"";
        if (earlier.shipCount && distanceToBox(box, earlier.anchor) < kMarkerCircle - kTouch)
            return "the marker of \"" + earlier.text + "\"";
    }
    for (const Planet& planet : planets)
        if (distanceToBox(box, drawPosition(picture.view, planet)) < planetRadius(planet) + kDiscWidening - kTouch)
            return "the disc of " + planet.name;
    return std::nullopt;
}

// Empty when every label sits where the rule puts it; else what is wrong.
std::string ruleBreaks(const Picture& picture, const std::vector<Planet>& planets) {
    std::string found;
    std::vector<Rectangle> tries;
    for (size_t i = 0; i < picture.labels.size(); ++i) {
        const PlacedLabel& label = picture.labels[i];
        labelCandidates(label.anchor, float(label.box.w), picture.visible, tries);
        Box expected = boxOf(tries.back());  // also the one box for an anchor off the region
        if (tries.size() > 1)
            for (const Rectangle& t : tries)
                if (!obstacleUnder(picture, planets, i, boxOf(t))) {
                    expected = boxOf(t);
                    break;
                }
        if (std::fabs(expected.x - label.box.x) > 1e-3 || std::fabs(expected.y - label.box.y) > 1e-3)
            found += "\"" + label.text + "\" is at (" + std::to_string(label.box.x) + ", " + std::to_string(label.box.y) +
                     "), the rule puts it at (" + std::to_string(expected.x) + ", " + std::to_string(expected.y) + ")\n";
    }
    return found;
}

// Where a planet's name and production label are drawn.
Box nameBox(const GalaxyView& view, const Planet& planet, bool largeMap) {
    Vector2 p = drawPosition(view, planet);
    float r = planetRadius(planet), size = largeMap ? 16 : 19;
    float width = textWidth(planet.name, size);
    return {p.x - width / 2, p.y + r + (largeMap ? 5 : 9), width, size};
}

Box productionBox(const GalaxyView& view, const Planet& planet) {
    Vector2 p = drawPosition(view, planet);
    float r = planetRadius(planet);
    std::string text = "+" + std::to_string(planet.production);
    float width = textWidth(text, 16);
    return {p.x - width / 2, p.y - r - 20, width, 16};
}

Planet named(const char* name, int32_t x, int32_t y, int32_t owner, int32_t ships, int32_t production) {
    Planet planet = testing::planetAt(x, y, owner, ships, production);
    planet.name = name;
    return planet;
}

struct Scene {
    const char* what;
    std::vector<Planet> planets;
    std::vector<Fleet> fleets;
    const char* label;    // the label that lands on
    const char* planet;   // this planet's
    bool production;      // production label, else its name
};

TEST(LabelOverlap, LabelsOverNamesAndProductionLabelsAreWhereTheRulePutsThem) {
    const Scene scenes[] = {
        {"a ship count over Pavo's production label",
         {named("Lyra", 696, 40, 0, 24, 3), named("Antares", 7, 168, 1, 6, 2), named("Pavo", 538, 92, 1, 11, 2),
          named("Corvus", 506, 117, 0, 23, 3)},
         {{3, 3, 0, 16, 19, 49}},
         "16", "Pavo", true},
        {"a ship count inside a name",
         {named("Lyra", 62, 131, 2, 21, 1), named("Antares", 201, 198, 1, 36, 1), named("Corvus", 46, 25, 1, 34, 3),
          named("Pavo", 247, 75, 1, 4, 1)},
         {{2, 0, 2, 10, 4, 79}},
         "10", "Corvus", false},
        {"a time label inside a name",
         {named("Lyra", 23, 270, 2, 6, 1), named("Antares", 132, 10, 2, 15, 2), named("Corvus", 385, 75, 0, 4, 3),
          named("Pavo", 564, 216, 0, 2, 1)},
         {{2, 1, 3, 3, 15, 31}},
         "1t", "Corvus", false},
        {"a ship count over a name on a map of 16 planets",
         {named("Lyra", 771, 53, 1, 30, 1), named("Antares", 736, 218, 2, 1, 3), named("Corvus", 321, 152, 0, 0, 2),
          named("Norma", 302, 237, 1, 7, 1), named("Io", 707, 117, 0, 15, 3), named("Ara", 615, 133, 1, 36, 1),
          named("Sol", 389, 286, 0, 35, 1), named("Vega", 67, 220, 1, 37, 1), named("Lupus", 292, 60, 0, 12, 1),
          named("Draco", 198, 163, 2, 28, 3), named("Mensa", 443, 34, 2, 26, 3), named("Pavo", 386, 115, 0, 8, 2),
          named("Orion", 720, 31, 2, 34, 1), named("Hydra", 684, 246, 0, 15, 2), named("Cetus", 182, 179, 0, 7, 3),
          named("Indus", 155, 167, 0, 28, 3)},
         {{1, 2, 12, 21, 18, 56}},
         "21", "Pavo", false},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.what);
        Match match = matchOn(scene.planets);
        match.state.tick = 20;
        match.state.fleets = scene.fleets;
        const Picture picture = draw(match);
        EXPECT_EQ(ruleBreaks(picture, scene.planets), "");

        // The scene shows what the player saw: the label covers a good part of the text.
        const bool largeMap = scene.planets.size() >= 16;
        const auto planet = std::find_if(scene.planets.begin(), scene.planets.end(),
                                         [&](const Planet& p) { return p.name == scene.planet; });
        ASSERT_NE(planet, scene.planets.end());
        const Box text = scene.production ? productionBox(picture.view, *planet) : nameBox(picture.view, *planet, largeMap);
        const auto label = std::find_if(picture.labels.begin(), picture.labels.end(),
                                        [&](const PlacedLabel& l) { return l.text == scene.label; });
        ASSERT_NE(label, picture.labels.end());
        auto [width, height] = shared(label->box, text);
        EXPECT_GE(width, 5);
        EXPECT_GE(height, 6);
        // And the rule allows it: the text lies outside its planet's widened disc, so a label
        // may stand on it.
        EXPECT_GT(distanceToBox(text, drawPosition(picture.view, *planet)), planetRadius(*planet) + kDiscWidening);
    }
}

// Sixty fleets of one trip share a marker: once the 48 tries around it are taken, the last
// one is used, over the labels placed there before.
TEST(LabelOverlap, ACrowdTakesTheLastTryOverEarlierLabels) {
    std::vector<Planet> planets = {named("Lyra", 100, 150, 1, 90, 3), named("Pavo", 700, 150, 2, 20, 2)};
    Match match = matchOn(planets);
    match.state.tick = 20;
    for (int i = 0; i < 60; ++i) match.state.fleets.push_back({1, 0, 1, 1 + i % 9, 10, 50});
    const Picture picture = draw(match);
    EXPECT_EQ(ruleBreaks(picture, planets), "");
    int overLabels = 0;
    for (size_t i = 0; i < picture.labels.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (overlaps(picture.labels[i].box, picture.labels[j].box)) {
                ++overLabels;
                break;
            }
    EXPECT_GT(overLabels, 0);
}

// A try whose edge lies exactly 12 from an earlier marker only touches its circle. Summed in
// floats, the box's top can come out 0.000007 short of the circle (distance squared 143.9998
// against 144): the placer takes the try, as the exact geometry says; a search testing the
// rounded distance against 144 rejects it and goes on to the next one.
TEST(LabelOverlap, ATryTouchingAMarkerIsFree) {
    const Rectangle visible{0, 102, 960, 362};
    const Vector2 anchor{86.000870f, 124.007118f};
    const float width = 16.944153f;
    LabelPlacer placer(visible, {});
    placer.place(anchor, width, true);  // pushed down to the region's top, above the anchor
    const Rectangle second = placer.place(anchor, width, true);
    EXPECT_FLOAT_EQ(second.y, anchor.y + 12) << "right below the first marker";
    const double gap = double(second.y) - double(anchor.y);
    EXPECT_NEAR(gap, 12, 1e-5);
    EXPECT_LT(gap * gap, 144) << "the rounded sums reach into the circle by a few millionths";
}

}  // namespace
}  // namespace vandrel
