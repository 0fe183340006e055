/*
 * These tests call the effect functions with chosen ages and times and read the resulting
 * DrawList, so no window is needed. Landing effects are built from a notice whose particles are
 * scattered by a seed taken from the impact, which makes them repeatable at the same age. The
 * victory celebration depends on the elapsed time in the same way. Commands are picked out by
 * kind, text, size or colour, so the numbers here are tied to how the effects draw.
 */
#include "play/effects.h"

#include <gtest/gtest.h>

#include <cstring>

#include "draw_fixture.h"

namespace vandrel {
namespace {

using testing::commandsOf;
using testing::textsNamed;

bool sameList(const DrawList& a, const DrawList& b) {
    if (a.commands.size() != b.commands.size() || a.points.size() != b.points.size()) return false;
    // The commands are compared byte by byte, so every field counts. Points and text live in
    // separate buffers and need their own comparison.
    for (size_t i = 0; i < a.commands.size(); ++i)
        if (std::memcmp(&a.commands[i], &b.commands[i], sizeof(DrawCommand)) != 0) return false;
    for (size_t i = 0; i < a.points.size(); ++i)
        if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y) return false;
    return a.textBuffer == b.textBuffer;
}

ImpactNotice notice(bool repelled, float age, int32_t ships = 9) {
    ImpactNotice n;
    // Seat 2 flies from planet 3 to planet 5 and arrives at tick 57. Those numbers and the ship
    // count form the seed: 57 * 31 + 3 * 17 + 5 * 7 + 9 = 1862, or 1863 with 10 ships.
    n.impact.fleet = Fleet{2, 3, 5, ships, 40, 57};
    n.impact.previousOwner = 1;
    n.impact.repelled = repelled;
    n.age = age;
    return n;
}

DrawList landing(const ImpactNotice& n) {
    DrawList list;
    // The radius of 24 and the first colour matter to crownOpacity, which looks for rings from 28
    // to 30 with red 255 and green 155.
    landingEffect(list, n, {400, 300}, 24, {1, 0}, {255, 155, 115, 255}, {95, 224, 210, 255});
    return list;
}

TEST(Effects, ParticleHashFollowsItsRecipe) {
    // seed 0, particle 0, stream 0: v = 0 throughout.
    EXPECT_FLOAT_EQ(particleHash(0, 0, 0), 0);
    // seed 1: v = 1 -> 1 ^ 0 = 1 -> 569420461 -> ^ (569420461 >> 15), low 16 bits.
    uint32_t v = 569420461u;
    // 569420461 >> 15 is 17377, and the low 16 bits, 43693 ^ 17377, give 59724, so the hash is
    // about 0.911.
    v ^= v >> 15;
    EXPECT_FLOAT_EQ(particleHash(1, 0, 0), float(v & 65535u) / 65535.0f);
    EXPECT_EQ(noticeSeed(notice(false, 0).impact), uint32_t(57 * 31 + 3 * 17 + 5 * 7 + 9));
}

TEST(Effects, ANoticeLooksTheSameAtTheSameAge) {
    for (bool repelled : {false, true}) {
        EXPECT_TRUE(sameList(landing(notice(repelled, 0.6f)), landing(notice(repelled, 0.6f))));
        // Another seed scatters the particles elsewhere.
        EXPECT_FALSE(sameList(landing(notice(repelled, 0.6f)), landing(notice(repelled, 0.6f, 10))));
    }
}

TEST(Effects, NoticesEndAfterTheirLifetimes) {
    // A repelled landing is gone at exactly 2.2 and a capture at exactly 2.8; the end itself no
    // longer draws anything.
    EXPECT_FALSE(landing(notice(true, 2.19f)).commands.empty());
    EXPECT_TRUE(landing(notice(true, 2.2f)).commands.empty());
    EXPECT_FALSE(landing(notice(false, 2.79f)).commands.empty());
    EXPECT_TRUE(landing(notice(false, 2.8f)).commands.empty());
}

// The crown's three sectors: rings of radii R + 4 to R + 6 in the attacker's colour.
int crownOpacity(const DrawList& list) {
    // -1 means that no crown ring was drawn, which differs from a ring drawn with opacity 0.
    int opacity = -1;
    for (const DrawCommand* c : commandsOf(list, DrawOp::Ring))
        if (c->a == 28 && c->b == 30 && c->colour.r == 255 && c->colour.g == 155) opacity = c->colour.a;
    return opacity;
}

TEST(Effects, TheCaptureCrownIsFullyVisibleInTheMiddle) {
    EXPECT_EQ(crownOpacity(landing(notice(false, 0.5f))), -1);
    EXPECT_LT(crownOpacity(landing(notice(false, 1.0f))), 255);
    EXPECT_EQ(crownOpacity(landing(notice(false, 1.26f))), 255);
    EXPECT_EQ(crownOpacity(landing(notice(false, 2.14f))), 255);
    EXPECT_LT(crownOpacity(landing(notice(false, 2.5f))), 255);
}

DrawList victoryAt(float time) {
    DrawList list;
    victoryCelebration(list, time, Texture2D{});
    return list;
}

TEST(Effects, VictoryTitleGrowsAndSettles) {
    // The list needs a name here: textsNamed returns pointers into its commands, which would
    // dangle if the list were a temporary.
    DrawList startList = victoryAt(0);
    const DrawCommand* first = textsNamed(startList, "VICTORY!").back();
    EXPECT_FLOAT_EQ(first->a, 75);
    EXPECT_FLOAT_EQ(first->p.y, 87);
    // From 0.85 on the title stands still: its size has gone from 75 to 85 and its top from 87 to
    // 75.
    for (float time : {0.85f, 2.0f, 5.0f}) {
        DrawList list = victoryAt(time);
        const DrawCommand* title = textsNamed(list, "VICTORY!").back();
        EXPECT_FLOAT_EQ(title->a, 85) << time;
        EXPECT_FLOAT_EQ(title->p.y, 75) << time;
        EXPECT_FLOAT_EQ(title->b, 8) << time;
    }
}

// Firework sparks are 1.8 thick lines; the last firework starts at 3.61 and lasts 1.35 s.
size_t sparkLines(const DrawList& list) {
    size_t n = 0;
    for (const DrawCommand* c : commandsOf(list, DrawOp::Line)) n += c->a == 1.8f;
    return n;
}

TEST(Effects, TheLastFireworkEndsAt4_96) {
    // 3.61 + 1.35 = 4.96, so the two times lie just before and just after the end. One firework
    // shows 34 sparks.
    EXPECT_EQ(sparkLines(victoryAt(4.95f)), 34u);
    EXPECT_EQ(sparkLines(victoryAt(4.97f)), 0u);
    EXPECT_EQ(sparkLines(victoryAt(0.1f)), 0u);
    EXPECT_EQ(sparkLines(victoryAt(0.46f)), 34u);
}

TEST(Effects, ShipSpritesAreTintedThroughout) {
    DrawList list;
    Color tint{138, 138, 138, 110};
    shipSprite(list, {10, 10}, {0, 1}, 1, {95, 224, 210, 255}, tint, 0);
    ASSERT_EQ(list.commands.front().op, DrawOp::Push);
    EXPECT_FLOAT_EQ(list.commands.front().a, 90);  // heading straight down
    for (const DrawCommand& c : list.commands) {
        if (c.op == DrawOp::Push || c.op == DrawOp::Pop) continue;
        // The tint acts as a ceiling: no colour may exceed its red of 138 or its opacity of 110,
        // including parts drawn in a colour other than the ship's own.
        EXPECT_LE(c.colour.a, 110);
        EXPECT_LE(c.colour.r, 138);
    }
}

}  // namespace
}  // namespace vandrel
