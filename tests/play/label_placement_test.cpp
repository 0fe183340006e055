#include "play/label_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace vandrel {
namespace {

constexpr Rectangle kVisible{0, 102, 960, 362};

bool sameBox(Rectangle a, Rectangle b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }

TEST(LabelPlacement, FirstFreePositionAroundTheAnchor) {
    LabelPlacer placer(kVisible, {});
    // Nothing placed yet: centred 12 + 9.5 above the anchor.
    Rectangle first = placer.place({400, 300}, 30, true);
    EXPECT_TRUE(sameBox(first, {385, 300 - 21.5f - 9.5f, 30, 19}));
    // The same anchor again: above is taken; below only touches the first label's marker
    // circle (radius 12), which does not count as overlapping.
    Rectangle second = placer.place({400, 300}, 30, false);
    EXPECT_TRUE(sameBox(second, {385, 300 + 21.5f - 9.5f, 30, 19})) << second.y;
    // A third goes right of the anchor, its box starting 12 beyond it.
    Rectangle third = placer.place({400, 300}, 30, false);
    EXPECT_TRUE(sameBox(third, {412, 290.5f, 30, 19})) << third.x << " " << third.y;
}

TEST(LabelPlacement, AnchorsOutsideTheRegionGoStraightAbove) {
    LabelPlacer placer(kVisible, {});
    Rectangle box = placer.place({100, 50}, 20, true);
    EXPECT_TRUE(sameBox(box, {90, 50 - 31 - 9.5f, 20, 19}));
}

TEST(LabelPlacement, PositionsArePushedInsideTheRegion) {
    LabelPlacer placer(kVisible, {});
    Rectangle box = placer.place({2, 110}, 40, true);
    EXPECT_FLOAT_EQ(box.x, 4);   // 4 from the left edge
    EXPECT_FLOAT_EQ(box.y, 104);  // 2 from the top
    std::vector<Rectangle> candidates;
    labelCandidates({958, 462}, 40, kVisible, candidates);
    ASSERT_EQ(candidates.size(), 48u);
    for (const Rectangle& c : candidates) {
        EXPECT_LE(c.x + c.width, 956);
        EXPECT_LE(c.y + c.height, 461);
    }
}

TEST(LabelPlacement, PlanetDiscsAreAvoidedAndACrowdTakesTheLastTry) {
    // A planet disc right above the anchor pushes the label below it.
    LabelPlacer placer(kVisible, {{{400, 270}, 20}});
    Rectangle box = placer.place({400, 300}, 30, false);
    EXPECT_GT(box.y, 300);
    // A region filled by one huge disc leaves every try blocked: the last (leftmost of the
    // outer ring) is used.
    LabelPlacer crowded(kVisible, {{{480, 283}, 2000}});
    std::vector<Rectangle> candidates;
    labelCandidates({480, 283}, 30, kVisible, candidates);
    EXPECT_TRUE(sameBox(crowded.place({480, 283}, 30, false), candidates.back()));
}

// The grid only narrows down what each try is tested against: on crowded random scenes,
// with anchors outside the region and at its edges, it must pick exactly the boxes that
// testing everything picks.
TEST(LabelPlacement, GridGivesTheDirectResult) {
    std::mt19937 rng(7);
    for (int scene = 0; scene < 12; ++scene) {
        Rectangle visible = scene % 3 == 0 ? Rectangle{-300, -50, 2400, 900} : kVisible;
        std::uniform_real_distribution<float> x(visible.x - 60, visible.x + visible.width + 60);
        std::uniform_real_distribution<float> y(visible.y - 60, visible.y + visible.height + 60);
        std::uniform_real_distribution<float> width(12, 60);
        std::vector<Disc> planets;
        for (int i = 0; i < 60; ++i) planets.push_back({{x(rng), y(rng)}, 18 + float(i % 8) * 2});
        std::vector<Vector2> anchors;
        std::vector<float> widths;
        std::vector<bool> shipCounts;
        int count = 300 + 150 * scene;
        // Every other scene sits on whole units, so that boxes meet exactly at the edges of
        // the grid's cells.
        bool whole = scene % 2 == 1;
        auto coordinate = [&](std::uniform_real_distribution<float>& d) { return whole ? std::round(d(rng)) : d(rng); };
        for (int i = 0; i < count; ++i) {
            // Fleets flying together share an anchor.
            anchors.push_back(i % 5 == 4 ? anchors.back() : Vector2{coordinate(x), coordinate(y)});
            widths.push_back(whole ? std::round(width(rng)) : width(rng));
            shipCounts.push_back(i % 3 != 0);
        }
        std::vector<Rectangle> direct = placeLabelsDirectly(visible, planets, anchors, widths, shipCounts);
        LabelPlacer placer(visible, planets);
        for (size_t i = 0; i < anchors.size(); ++i) {
            Rectangle box = placer.place(anchors[i], widths[i], shipCounts[i]);
            ASSERT_TRUE(sameBox(box, direct[i])) << "scene " << scene << " label " << i;
        }
    }
}

}  // namespace
}  // namespace vandrel
