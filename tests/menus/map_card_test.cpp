/*
 * Checks how a map card is drawn against positions worked out by hand. The first test calls
 * mapThumbnail alone and compares the dots it returns, in the order of the planets given. The
 * second has buildMapCard record whole cards into a DrawList, then looks up the title, second
 * line, dots, chevron and border among the recorded commands.
 */
#include "menus/map_card.h"

#include <gtest/gtest.h>

#include "colour_eq.h"
#include "ui/palette.h"
#include "ui/seat_colour.h"
#include "setup_fixture.h"

namespace vandrel {
namespace {

using testing::commandsOf;
using testing::firstText;
using testing::generatedMap;

// The default production of 2 leaves a dot in its owner's colour; the cases that expect gold pass
// 7.
Planet planet(int32_t x, int32_t y, int32_t owner, int32_t production = 2) {
    Planet p;
    p.x = x;
    p.y = y;
    p.owner = owner;
    p.production = production;
    return p;
}

TEST(MapThumbnail, PlanetsScaledIntoTheCardsLeftPart) {
    const Rectangle card{212, 150, 536, 74};
    // Bounding box 200 x 100: the width limits the scale to 88 / 200.
    const std::vector<Planet> planets = {planet(100, 200, 1), planet(300, 200, 0), planet(200, 300, 0, 7),
                                         planet(150, 250, 9, 7)};
    const Color gold{255, 203, 0, 255};
    struct Expected {
        Vector2 centre;
        float radius;
        Color colour;
    };
    // The box's middle (200, 250) lands on (267, 187) and the scale is 0.44, so the planet at
    // (100, 200) is drawn at 267 - 44 = 223 and 187 - 22 = 165. Owned planets get the larger
    // radius, and a production of 7 gives gold with or without an owner.
    const Expected expected[] = {
        {{223, 165}, 3.3f, seatColour(1)},
        {{311, 165}, 2, palette::starlight},
        {{267, 209}, 2, gold},
        {{245, 187}, 3.3f, gold},
    };
    std::vector<ThumbnailDot> dots = mapThumbnail(card, planets);
    ASSERT_EQ(dots.size(), 4u);
    for (size_t i = 0; i < dots.size(); ++i) {
        EXPECT_NEAR(dots[i].centre.x, expected[i].centre.x, 1e-3) << i;
        EXPECT_NEAR(dots[i].centre.y, expected[i].centre.y, 1e-3) << i;
        EXPECT_FLOAT_EQ(dots[i].radius, expected[i].radius) << i;
        EXPECT_EQ(dots[i].colour, expected[i].colour) << i;
    }

    // A tall galaxy is limited by the card's height, a single planet sits in the middle.
    std::vector<ThumbnailDot> tall = mapThumbnail(card, {planet(0, 0, 2), planet(10, 560, 3)});
    // The box is 10 x 560, so 56 / 560 = 0.1 is the smaller scale and the dots sit 28 above and
    // below the middle, at 159 and 215.
    EXPECT_NEAR(tall[0].centre.y, 150 + 37 - 280 * (56.0f / 560), 1e-3);
    EXPECT_NEAR(tall[1].centre.y, 150 + 37 + 280 * (56.0f / 560), 1e-3);
    EXPECT_EQ(tall[1].colour, seatColour(3));
    std::vector<ThumbnailDot> one = mapThumbnail(card, {planet(40, 40, 0)});
    EXPECT_NEAR(one[0].centre.x, 212 + 55 - 0.5f * 56, 1e-3);  // a 1 x 1 box, scaled by 56
    EXPECT_TRUE(mapThumbnail(card, {}).empty());
}

TEST(MapCard, TitleShrinksToFitBeforeTheButtons) {
    MapSpec map = generatedMap(8, 1, MatchMode::RealTime);
    map.name = "An exceedingly long name for a galaxy of eight";
    const std::vector<Planet> planets = map.materializePlanets();
    struct Case {
        bool share, chevron;
        float margin;
    };
    // The margin is the room kept free on the right: a title starting at 323 may reach 646 beside
    // "Share", 708 beside the chevron and 736 with neither.
    for (const Case& c : {Case{true, false, 102}, Case{false, true, 40}, Case{false, false, 12}}) {
        DrawList list;
        MapCard card{{212, 150, 536, 74}, &map, &planets, c.share, false, c.chevron};
        buildMapCard(list, card, testing::kNoPointer);
        const DrawCommand* title = firstText(list, map.name);
        ASSERT_TRUE(title);
        EXPECT_FLOAT_EQ(title->p.x, 212 + 111);
        EXPECT_FLOAT_EQ(title->p.y, 187 - 22);
        EXPECT_LT(title->a, 22);
        // The two bounds pin the size together: this one fits and one unit more would not, so
        // shrinking further than needed fails as well.
        EXPECT_LE(title->p.x + textWidth(map.name, title->a), 212 + 536 - c.margin);
        EXPECT_GT(title->p.x + textWidth(map.name, title->a + 1), 212 + 536 - c.margin);
        const DrawCommand* second = firstText(list, "8 planets   Real time");
        ASSERT_TRUE(second);
        EXPECT_FLOAT_EQ(second->a, 16);
        EXPECT_EQ(second->colour, palette::dimText);
        EXPECT_EQ(commandsOf(list, DrawOp::Circle).size(), planets.size());
        EXPECT_EQ(bool(firstText(list, "Share")), c.share);
        EXPECT_EQ(commandsOf(list, DrawOp::Line).size(), c.chevron ? 2u : 0u);
    }

    DrawList random;
    // With no map and no planets the card stands for a random map. Its title keeps the full size
    // of 22, and the offset of 20 = (62 - 22) / 2 centres it in the card's height.
    buildMapCard(random, {{265, 75, 430, 62}, nullptr, nullptr, false, true, true}, testing::kNoPointer);
    const DrawCommand* title = firstText(random, "Random Map");
    ASSERT_TRUE(title);
    EXPECT_FLOAT_EQ(title->a, 22);
    EXPECT_FLOAT_EQ(title->p.x, 265 + 18);
    EXPECT_FLOAT_EQ(title->p.y, 75 + 20);
    const DrawCommand* border = commandsOf(random, DrawOp::RectLines)[0];
    EXPECT_FLOAT_EQ(border->a, 2);
    EXPECT_EQ(border->colour, palette::accent);
}

}  // namespace
}  // namespace vandrel
