/*
 * Builds draw lists from small hand-made matches and checks the commands that draw the galaxy:
 * rings, paths, fleet labels, planet texts, impact notices, the send preview and the path focus
 * box. Most tests go through galaxyOf, which makes a view with viewFor, runs buildGalaxy on an
 * empty list and returns the list to be searched by operation or by text. The send preview test
 * keeps one view for itself, since its pointer positions must come from the view that draws. The
 * path focus test skips the list and reads the result of pathFocusBox directly.
 */
#include "play/galaxy_draw.h"

#include <gtest/gtest.h>

#include <cmath>

#include "draw_fixture.h"
#include "input_fixture.h"
#include "ui/seat_colour.h"
#include "play/label_placement.h"
#include "play/path_focus.h"

namespace vandrel {
namespace {

using testing::commandsOf;
using testing::fieldAt;
using testing::hasText;
using testing::matchOn;
using testing::planetAt;
using testing::sameColour;
using testing::textsNamed;

// A point left of and above the screen, so that no planet or path counts as hovered.
constexpr Vector2 kNoPointer{-1, -1};

// The floating flag is set before reset, so reset already sees it. Callers must pass the same flag
// as their settings hold, or the view and the drawing would disagree.
GalaxyView viewFor(const Match& match, bool floating = false) {
    GalaxyView view;
    view.floating = floating;
    view.reset(match.state.planets, match.state.fields);
    return view;
}

// Takes the floating flag for the view from the settings, which keeps the two in step. Each call
// builds a new view and a new list, so a test can change the match and call again without
// leftovers from the previous picture.
DrawList galaxyOf(Match& match, const PlaySettings& settings = {}, Vector2 pointer = kNoPointer,
                  const PlayView& playView = {}) {
    DrawList list;
    buildGalaxy(list, match, playView, viewFor(match, settings.fleetFloating), settings, pointer);
    return list;
}

// The first two planets have production 7, one neutral and one owned by seat 2, and both need the
// ring. The third belongs to seat 1 but produces 6, so it must stay without one, which makes the
// expected count 2.
TEST(GalaxyDraw, GoldRingForProductionSevenWhateverTheOwner) {
    Match match = matchOn({planetAt(100, 100, 0, 5, 7), planetAt(400, 100, 2, 5, 7), planetAt(700, 100, 1, 5, 6)});
    DrawList list = galaxyOf(match);
    int goldRings = 0;
    for (const DrawCommand* c : commandsOf(list, DrawOp::Ring))
        if (sameColour(c->colour, {240, 192, 93, 255})) {
            ++goldRings;
            EXPECT_FLOAT_EQ(c->a, 30 + 2);  // r + 2 with r = 2 * 7 + 16
        }
    EXPECT_EQ(goldRings, 2);
}

// The paths drawn: joined polylines, in fleet order after any automatic orders.
std::vector<const DrawCommand*> paths(const DrawList& list) { return commandsOf(list, DrawOp::Strip); }

// Each fleet entry holds seat, source, target, ships, launch tick and arrival tick. Seat 1 flies
// from planet 0 and seat 2 from planet 1, both to planet 2, so selecting planet 0 highlights just
// the first path.
TEST(GalaxyDraw, FocusBoldsTheSelectionsPathsAndTintsTheRest) {
    PlayView playView;
    Match match = matchOn({planetAt(100, 100, 1, 20), planetAt(500, 100, 2, 20), planetAt(300, 300, 0, 5)});
    match.state.fleets = {{1, 0, 2, 5, 0, 40}, {2, 1, 2, 5, 0, 40}};
    {
        DrawList list = galaxyOf(match, {}, kNoPointer, playView);
        ASSERT_EQ(paths(list).size(), 2u);
        for (const DrawCommand* c : paths(list)) {
            EXPECT_FLOAT_EQ(c->a, 1);
            EXPECT_EQ(c->colour.a, 61);  // 0.24, no tint
        }
    }
    // With planet 0 selected, the fleet that starts there moves to the bold group and the other
    // one is dimmed. Both paths are still drawn.
    playView.selection = {0};
    DrawList list = galaxyOf(match, {}, kNoPointer, playView);
    std::vector<const DrawCommand*> drawn = paths(list);
    ASSERT_EQ(drawn.size(), 2u);
    // The dimmed group comes first: the rival's path, tinted grey.
    Color rival = seatColour(2);
    // The grey tint multiplies each colour channel by 138 / 255 and the opacity by 110 / 255. The
    // plain opacity of 61 therefore drops to 26, as 61 * 110 / 255 is about 26.3.
    EXPECT_EQ(drawn[0]->colour.r, (unsigned char)std::lround(rival.r * 138.0 / 255));
    EXPECT_EQ(drawn[0]->colour.a, (unsigned char)std::lround(61 * 110.0 / 255));
    EXPECT_FLOAT_EQ(drawn[1]->a, 2);
    EXPECT_EQ(drawn[1]->colour.a, 209);  // 0.82
    // The opacity is replaced by 255 before comparing, because the path has the seat's colour but
    // is drawn at 209.
    EXPECT_TRUE(sameColour(Color{drawn[1]->colour.r, drawn[1]->colour.g, drawn[1]->colour.b, 255}, seatColour(1)));
}

TEST(GalaxyDraw, FleetLabelsShowShipsAndTimeLeft) {
    Match match = matchOn({planetAt(100, 100, 1, 20), planetAt(500, 100, 2, 20), planetAt(300, 300, 0, 5)});
    match.state.tick = 20;
    // At tick 20 the first two fleets have 61 - 20 = 41 ticks left. A turn is 20 ticks and a
    // started turn counts in full, so they show 3t. The third has 39 - 20 = 19 ticks left and
    // shows 1t.
    match.state.fleets = {{1, 0, 2, 7, 10, 61}, {1, 0, 2, 4, 10, 61}, {2, 1, 2, 12, 15, 39}};
    DrawList list = galaxyOf(match);
    EXPECT_TRUE(hasText(list, "7"));
    EXPECT_TRUE(hasText(list, "4"));
    EXPECT_TRUE(hasText(list, "12"));
    EXPECT_EQ(textsNamed(list, "3t").size(), 1u);  // once for both fleets of the same trip
    EXPECT_EQ(textsNamed(list, "1t").size(), 1u);
    // Labels never overlap each other here: there is room for all of them.
    std::vector<Rectangle> boxes;
    // Label boxes are told from other rectangles by their height. Five are expected: three ship
    // counts and two times, since the two fleets of the same trip share one time label.
    for (const DrawCommand& c : list.commands)
        if (c.op == DrawOp::Rect && c.q.y == kFleetLabelHeight) boxes.push_back({c.p.x, c.p.y, c.q.x, c.q.y});
    ASSERT_EQ(boxes.size(), 5u);
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(CheckCollisionRecs(boxes[i], boxes[j])) << i << " " << j;
    // The same arrivals are now counted in seconds of 10 ticks: 41 ticks become 5 seconds and 19
    // ticks become 2.
    match.state.mode = MatchMode::RealTime;
    DrawList realTime = galaxyOf(match);
    EXPECT_TRUE(hasText(realTime, "5s"));   // (61 - 20) / 10 rounded up
    EXPECT_TRUE(hasText(realTime, "2s"));
}

TEST(GalaxyDraw, PlanetTextsAndLargeMapSizes) {
    PlayView playView;
    std::vector<Planet> planets = {planetAt(100, 100, 1, 20, 3), planetAt(400, 100, 0, 8)};
    planets[0].name = "Home";
    planets[1].name = "Wild";
    Match small = matchOn(planets);
    // Selecting planet 0 with 50 percent sends 10 of its 20 ships, so the number on the planet
    // must change from 20 to what remains.
    playView.selection = {0};
    playView.fleetPercent = 50;
    DrawList list = galaxyOf(small, {}, kNoPointer, playView);
    // The garrison shows what stays after the send: 20 - 10.
    ASSERT_TRUE(hasText(list, "10"));
    const DrawCommand* name = textsNamed(list, "Home").front();
    EXPECT_FLOAT_EQ(name->a, 19);
    const DrawCommand* production = textsNamed(list, "+3").front();
    EXPECT_FLOAT_EQ(production->a, 16);
    EXPECT_FALSE(hasText(list, "+2"));  // neutral planets show no production
    // The garrison text starts 10 above the planet's centre, which gives the centre for the next
    // two checks. With production 3 the radius is 2 * 3 + 16 = 22, so the production sits 20 above
    // the disc's top edge and the name 9 below its bottom edge.
    float centreY = textsNamed(list, "10").front()->p.y + 10;
    EXPECT_FLOAT_EQ(production->p.y, centreY - 22 - 20);
    EXPECT_FLOAT_EQ(name->p.y, centreY + 22 + 9);

    // Fourteen more planets make sixteen, enough for the large map style. The name shrinks from 19
    // to 16 and the production from 16 to 13.
    for (int i = 0; i < 14; ++i) planets.push_back(planetAt(100 + 60 * i, 400, 0, 1));
    Match large = matchOn(planets);
    DrawList largeList = galaxyOf(large);
    const DrawCommand* largeName = textsNamed(largeList, "Home").front();
    const DrawCommand* largeProduction = textsNamed(largeList, "+3").front();
    // No selection is passed this time, so the full garrison of 20 is written instead of 10.
    const DrawCommand* garrison = textsNamed(largeList, "20").front();
    EXPECT_FLOAT_EQ(largeName->a, 16);
    EXPECT_FLOAT_EQ(largeProduction->a, 13);
    float largeCentre = garrison->p.y + 15;  // owned planets lift the garrison on large maps
    // On a large map the production moves from above the disc to just under the centre, which is
    // why the garrison has to be lifted to make room for it.
    EXPECT_FLOAT_EQ(largeProduction->p.y, largeCentre + 3);
    EXPECT_FLOAT_EQ(largeName->p.y, largeCentre + 22 + 5);
}

// Makes a notice for a fleet that flew from planet 0 to planet 1. All notices made here concern
// the same planet, which the last part of the next test relies on.
ImpactNotice capture(int32_t seat, bool repelled, float age) {
    ImpactNotice n;
    n.impact.fleet = Fleet{seat, 0, 1, 5, 0, 20};
    n.impact.previousOwner = 0;
    n.impact.repelled = repelled;
    n.age = age;
    return n;
}

TEST(GalaxyDraw, NoticeLabelsAndTheirFade) {
    Match match = matchOn({planetAt(100, 100, 1, 20), planetAt(500, 100, 1, 20)});
    // Each row holds seat, repelled flag, age, expected text and expected opacity. Captures last
    // 2.8 and repelled fleets 2.2, and both fade over the final 0.35: with 0.175 left the opacity
    // is half of 255, about 128, and with 0.07 left it is a fifth, 51.
    const std::tuple<int32_t, bool, float, const char*, int> cases[] = {
        {1, false, 0.5f, "Captured by you", 255},
        {3, false, 0.5f, "Captured by rival", 255},
        {2, true, 0.5f, "Fleet destroyed", 255},
        {1, false, 2.8f - 0.175f, "Captured by you", 128},
        {2, true, 2.2f - 0.07f, "Fleet destroyed", 51},
    };
    for (auto [seat, repelled, age, text, opacity] : cases) {
        match.notices = {capture(seat, repelled, age)};
        DrawList list = galaxyOf(match);
        std::vector<const DrawCommand*> found = textsNamed(list, text);
        ASSERT_EQ(found.size(), 1u) << text;
        // A tolerance of 1 absorbs the rounding of the float ages near the end of the fade.
        EXPECT_NEAR(found[0]->colour.a, opacity, 1) << text << " " << age;
        // A repelled fleet is written in one fixed colour whoever sent it, while a capture takes
        // the colour of the seat that made it.
        Color expected = repelled ? Color{255, 207, 136, 255} : seatColour(seat);
        EXPECT_EQ(found[0]->colour.r, expected.r) << text;
    }
    // Only the most recent notice of a planet is written.
    match.notices = {capture(1, false, 1.0f), capture(2, true, 0.2f)};
    DrawList list = galaxyOf(match);
    EXPECT_FALSE(hasText(list, "Captured by you"));
    EXPECT_TRUE(hasText(list, "Fleet destroyed"));
}

TEST(GalaxyDraw, SendPreviewOnHazardMaps) {
    PlayView playView;
    std::vector<Planet> planets = {planetAt(100, 150, 1, 20), planetAt(500, 150, 0, 5), planetAt(100, 350, 0, 5),
                                   planetAt(300, 350, 1, 20)};
    Match match = matchOn(planets, MatchMode::TurnBased, {fieldAt("vortex", 300, 150, 60, 20), fieldAt("asteroids", 600, 400, 30, 0)});
    playView.selection = {0};
    GalaxyView view = viewFor(match);
    // Turns a planet's map position into the screen point to hover. It uses the view that also
    // draws, and the false matches that view's bottom bar layout.
    auto hover = [&](int32_t planet) {
        const Planet& p = match.state.planets[size_t(planet)];
        return view.layoutToScreen(layoutPosition(float(p.x), float(p.y), false));
    };
    DrawList list;
    // The straight route from planet 0 to planet 1 runs along y = 150, through the vortex's centre
    // at (300, 150), so the fleet would not get through.
    buildGalaxy(list, match, playView, view, {false, false, false}, hover(1));
    EXPECT_TRUE(hasText(list, "Lost in core"));
    // The list is emptied before it is used again, so the next check cannot be met by words from
    // the previous hover.
    list.clear();
    buildGalaxy(list, match, playView, view, {false, false, false}, hover(2));
    // 200 units straight down: 29 ticks, two turns; half of 20 ships arrive.
    EXPECT_TRUE(hasText(list, "10 arrive / 2t")) << list.textBuffer;
    // With two planets selected the routes are drawn without words.
    playView.selection = {0, 3};
    list.clear();
    buildGalaxy(list, match, playView, view, {false, false, false}, hover(2));
    // Searches the whole text buffer for a part of a word, so the check holds whatever number of
    // ships or turns would have stood beside it.
    EXPECT_EQ(list.textBuffer.find("arrive"), std::string::npos);
    // Without fields there is no preview at all.
    Match plain = matchOn(planets);
    playView.selection = {0};
    list.clear();
    buildGalaxy(list, plain, playView, viewFor(plain), {false, false, false}, hover(2));
    EXPECT_EQ(list.textBuffer.find("arrive"), std::string::npos);
}

// The focus stands for one side's fleets to one planet. Fleets are grouped by landing turn:
// arrival 20 falls in turn 1, while 35 and 40 both fall in turn 2 and add up to 2 + 3 = 5 ships.
TEST(GalaxyDraw, PathFocusBoxListsTheGroupAndPagesWhenLong) {
    PlayView playView;
    Match match = matchOn({planetAt(100, 100, 1, 20), planetAt(500, 100, 2, 20), planetAt(300, 300, 0, 5)});
    playView.pathFocusOn = true;
    playView.pathFocus.kind = GalaxyHitKind::Path;
    playView.pathFocus.planet = 2;
    playView.pathFocus.ownSide = true;
    playView.pathFocus.layoutPoint = layoutPosition(250, 250, true);
    // Seat 1's fleets to planet 2: one ship landing next turn, 2 + 3 in the turn after; the
    // rival's fleet to the same planet is not in the group.
    match.state.fleets = {{1, 0, 2, 1, 0, 20}, {1, 0, 2, 2, 0, 35}, {1, 0, 2, 3, 0, 40}, {2, 1, 2, 9, 0, 20}};
    GalaxyView view = viewFor(match, true);
    PathFocusBox box = pathFocusBox(match, playView, view);
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.lines, (std::vector<std::string>{"1 ship in 1 turn", "5 ships in 2 turns"}));
    EXPECT_FALSE(box.paged());
    EXPECT_TRUE(CheckCollisionPointRec(box.anchor, {0, kGalaxyTop, 960, view.regionHeight()}));

    // Thirty arrival times do not fit the galaxy's height: pages, the index held to the last.
    match.state.fleets.clear();
    // One ship lands at the end of each turn from 1 to 30, so no two fleets merge and the box
    // needs thirty lines.
    for (int64_t turn = 1; turn <= 30; ++turn) match.state.fleets.push_back({1, 0, 2, 1, 0, 20 * turn});
    box = pathFocusBox(match, playView, view);
    ASSERT_TRUE(box.paged());
    EXPECT_EQ(box.pages, 2);
    EXPECT_GE(box.box.y, kGalaxyTop);
    EXPECT_LE(box.box.y + box.box.height, kGalaxyTop + view.regionHeight());
    // Pages count from 0, so with two pages the last is 1. An index of 5 must be brought back to
    // it rather than give an empty page.
    playView.pathFocusIndex = 5;
    box = pathFocusBox(match, playView, view);
    EXPECT_EQ(box.page, 1);
    EXPECT_EQ(box.lines.back(), "1 ship in 30 turns");
    match.state.mode = MatchMode::RealTime;
    playView.pathFocusIndex = 0;
    // The first fleet lands at tick 20, which is 2 seconds at 10 ticks per second.
    EXPECT_EQ(pathFocusBox(match, playView, view).lines.front(), "1 ship in 2 seconds");
}

}  // namespace
}  // namespace vandrel
