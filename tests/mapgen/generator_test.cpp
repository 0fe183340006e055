// The generator: clamping, field geometry, the cell grid, the draws it makes and the
// properties every generated galaxy has.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "mapgen/generator.h"
#include "mapgen/map_spec.h"

namespace vandrel {
namespace {

// Mind the order: planets, crowns, density, rivals. The rows in the clamping test list rivals
// second. All four are int32_t, so a mix-up compiles.
MapSettings settings(uint32_t seed, int32_t planets, int32_t crowns, int32_t density,
                     int32_t rivals) {
    MapSettings s;
    s.seed = seed;
    s.planetCount = planets;
    s.crownCount = crowns;
    s.density = density;
    s.rivalCount = rivals;
    return s;
}

// Writes name, x, y, owner, ships and production with commas, and puts a dot between planets. The
// golden texts and the sweep digest depend on this exact form.
std::string planetText(const std::vector<Planet>& planets) {
    std::string out;
    for (const Planet& p : planets) {
        if (!out.empty()) out += '.';
        out += p.name + "," + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
               std::to_string(p.owner) + "," + std::to_string(p.ships) + "," +
               std::to_string(p.production);
    }
    return out;
}

TEST(MapGeometry, Clamping) {
    struct Case {
        int32_t planets, rivals, crowns, density;
        int32_t wantPlanets, wantRivals, wantCrowns, wantDensity;
    };
    // Each row has planets, rivals, crowns and density, then the same four after clamping. The
    // limit on crowns depends on the planets left over: 5 planets with 3 rivals have 4 homes, so 9
    // crowns become 1. With 20 planets the cap of 5 applies.
    const Case cases[] = {
        {2, 1, 0, 50, 3, 1, 0, 50},     {61, 1, 0, 50, 60, 1, 0, 50},
        {7, 0, 0, 50, 7, 1, 0, 50},     {7, 99, 0, 50, 7, 5, 0, 50},
        {20, 1, 9, 50, 20, 1, 5, 50},   {5, 3, 9, 50, 5, 3, 1, 50},
        {3, 1, 4, 50, 3, 1, 1, 50},     {7, 1, -3, -5, 7, 1, 0, 0},
        {7, 1, 0, 130, 7, 1, 0, 100},   {-100, -100, 100, 50, 3, 1, 1, 50},
    };
    for (const Case& c : cases) {
        const MapGeometry g = mapGeometry(settings(1, c.planets, c.crowns, c.density, c.rivals));
        SCOPED_TRACE(testing::Message() << c.planets << " planets " << c.rivals << " rivals "
                                        << c.crowns << " crowns density " << c.density);
        EXPECT_EQ(g.planets, c.wantPlanets);
        EXPECT_EQ(g.rivals, c.wantRivals);
        EXPECT_EQ(g.crowns, c.wantCrowns);
        EXPECT_EQ(g.density, c.wantDensity);
    }
    // The step from small to large lies between 15 and 16 planets.
    EXPECT_FALSE(mapGeometry(settings(1, 15, 0, 50, 1)).large);
    EXPECT_TRUE(mapGeometry(settings(1, 16, 0, 50, 1)).large);
}

TEST(MapGeometry, WorkedFieldSizes) {
    struct Case {
        int32_t planets, density;
        MapGeometry want;  // only the fields below are compared
    };
    auto geometry = [](int32_t candidates, int32_t width, int32_t height, int32_t xStep,
                       int32_t yStep, int32_t xOrigin, int32_t yOrigin, int32_t rows, int32_t cols) {
        MapGeometry g;
        g.candidates = candidates;
        g.width = width;
        g.height = height;
        g.xStep = xStep;
        g.yStep = yStep;
        g.xOrigin = xOrigin;
        g.yOrigin = yOrigin;
        g.rows = rows;
        g.cols = cols;
        return g;
    };
    // Small fields have as many candidates as planets. Large ones multiply by 2^((100 - density) /
    // 50): 20 planets at 50 give 2 * 20 = 40, and 60 at 0 give 4 * 60 = 240. The grid may have
    // spare cells, such as 5 * 12 = 60 for 57 candidates.
    const Case cases[] = {
        {7, 50, geometry(7, 810, 242, 184, 113, -5, 76, 3, 5)},
        {7, 0, geometry(7, 1146, 343, 260, 160, -5, 76, 3, 5)},
        // Dense small fields keep two rows of spacing plus 16 in height and are centred.
        {7, 100, geometry(7, 573, 210, 130, 97, 113, 92, 3, 5)},
        {20, 50, geometry(40, 1323, 396, 300, 185, -5, 76, 5, 8)},
        // Density counts between the marks too: 2^1.5 * 20 = 56.57 candidates.
        {20, 25, geometry(57, 1573, 470, 357, 219, -5, 76, 5, 12)},
        {16, 100, geometry(16, 837, 250, 190, 117, -5, 76, 3, 6)},
        {60, 0, geometry(240, 3240, 968, 736, 452, -5, 76, 10, 24)},
    };
    for (const Case& c : cases) {
        MapGeometry got = mapGeometry(settings(1, c.planets, 0, c.density, 1));
        SCOPED_TRACE(testing::Message() << c.planets << " planets density " << c.density);
        EXPECT_EQ(got.candidates, c.want.candidates);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
        EXPECT_EQ(got.xStep, c.want.xStep);
        EXPECT_EQ(got.yStep, c.want.yStep);
        EXPECT_EQ(got.xOrigin, c.want.xOrigin);
        EXPECT_EQ(got.yOrigin, c.want.yOrigin);
        EXPECT_EQ(got.rows, c.want.rows);
        EXPECT_EQ(got.cols, c.want.cols);
    }
}

TEST(MapGeometry, SmallCellGrid) {
    const MapGeometry g = mapGeometry(settings(1, 7, 0, 50, 1));
    // Cells are numbered down the columns, so with three rows c / 3 is the column and c % 3 the
    // row. Cell 7 is column 2, row 1: (400, 197). The distances are the steps 184 and 113 from the
    // table above.
    const int32_t xs[] = {32, 216, 400, 584, 768};
    const int32_t ys[] = {84, 197, 310};
    for (int32_t c = 0; c < 15; ++c)
        EXPECT_EQ(cellPosition(g, c), (CellPosition{xs[c / 3], ys[c % 3]})) << "cell " << c;
}

TEST(MapGeometry, LargeCellGridSpansTheField) {
    // Ten rows and 24 columns, so the last column is 23 and the last row 9. Positions are the size
    // times the index, divided by that last index in whole numbers, then shifted by the origin of
    // -5 and 76.
    const MapGeometry g = mapGeometry(settings(1, 60, 0, 0, 1));
    EXPECT_EQ(cellPosition(g, 0), (CellPosition{-5, 76}));
    EXPECT_EQ(cellPosition(g, 9), (CellPosition{-5, 968 + 76}));
    EXPECT_EQ(cellPosition(g, 10), (CellPosition{3240 / 23 - 5, 76}));
    EXPECT_EQ(cellPosition(g, 239), (CellPosition{3240 - 5, 968 + 76}));
    // Cell 13 is column 1, row 3: 3240 / 23 is 140, giving x = 135, and 3 * 968 / 9 is 322, giving
    // y = 398. Multiplying before dividing keeps the rounding loss below one unit.
    EXPECT_EQ(cellPosition(g, 13), (CellPosition{140 - 5, 3 * 968 / 9 + 76}));
}

// For every planet count and density: the grid holds all candidates within the generator's
// capacity, neighbouring cells are at least 97 apart, and the centre cell lies in the
// centre planet's zone.
TEST(MapGeometry, EverySettingHasAWorkableGrid) {
    for (int32_t d = kMinPlanets; d <= kMaxPlanets; ++d) {
        for (int32_t e = 0; e <= 100; ++e) {
            const MapGeometry g = mapGeometry(settings(1, d, 0, e, 1));
            SCOPED_TRACE(testing::Message() << d << " planets density " << e);
            const int32_t cells = g.rows * g.cols;
            ASSERT_GE(cells, g.candidates);
            ASSERT_LE(cells, kMaxGridCells);
            ASSERT_GE(g.cols, 3);
            for (int32_t c = 0; c + 1 < cells; ++c) {
                const CellPosition here = cellPosition(g, c);
                // When c + 1 is a multiple of the row count it starts the next column, where y
                // falls back to the top, so that pair is not compared.
                if ((c + 1) % g.rows != 0) {
                    ASSERT_GE(cellPosition(g, c + 1).y - here.y, kPlanetSpacing);
                }
                // Adding the row count gives the same row in the next column; the last column has
                // no such neighbour.
                if (c + g.rows < cells) {
                    ASSERT_GE(cellPosition(g, c + g.rows).x - here.x, kPlanetSpacing);
                }
            }
            if (g.large) {
                // The top cell of the middle column. All cells of a column share their x, so one
                // is enough to check that it lies in the middle third.
                const int32_t centreX = cellPosition(g, (g.cols / 2) * g.rows).x;
                ASSERT_GE(centreX, g.width / 3);
                ASSERT_LE(centreX, (2 * g.width) / 3);
            }
        }
    }
}

// std::pow is not required to be correctly rounded, and libraries may differ in the last
// bit where the power is not a whole power of two (those are exact everywhere). No planet
// count and density lies so close to a rounding edge that one unit in the last place of
// such a power changes the geometry, so every machine lays out the same field.
TEST(MapGeometry, PowersOffByOneUlpGiveTheSameField) {
    for (int32_t d = kMinPlanets; d <= kMaxPlanets; ++d) {
        for (int32_t e = 0; e <= 100; ++e) {
            const MapSettings s = settings(1, d, 0, e, 1);
            const MapGeometry g = mapGeometry(s);
            // These two powers must be formed just as mapGeometry forms them, since the comparison
            // starts from its result.
            const double w = std::pow(2.0, double(100 - e) / 50.0);
            const double small = std::pow(2.0, double(50 - e) / 100.0);
            SCOPED_TRACE(testing::Message() << d << " planets density " << e);
            // nextafter moves to the next representable number towards its second argument, so the
            // two targets give one step down and one step up.
            for (double towards : {0.0, 1e9}) {
                // The exponent is whole at densities 0, 50 and 100, where the power is exactly 4,
                // 2 or 1 and needs no tolerance.
                if ((100 - e) % 50 != 0) {
                    ASSERT_EQ(mapGeometryFromPowers(s, std::nextafter(w, towards), small), g);
                }
                // Whole only at density 50, where the power is 1; over the range 0 to 100 the
                // exponent runs from 0.5 to -0.5.
                if ((50 - e) % 100 != 0) {
                    ASSERT_EQ(mapGeometryFromPowers(s, w, std::nextafter(small, towards)), g);
                }
            }
        }
    }
}

TEST(GeneratePlanets, GoldenSevenPlanetMap) {
    // Golden texts pin each coordinate, so a change in the order of draws or in the arithmetic
    // shows here even when the new galaxy would be just as playable.
    const MapSettings s = settings(12345, 7, 0, 50, 1);
    EXPECT_EQ(planetText(generatePlanets(s)),
              "Sol,711,110,1,32,3.Lyra,344,94,0,7,2.Mira,733,217,0,9,3.Vela,416,187,0,13,4."
              "Corvus,532,172,0,9,3.Pavo,199,305,0,7,2.Antares,33,126,2,32,3");
}

TEST(GeneratePlanets, GoldenSmallAndLargeMapsWithRivalsAndCrowns) {
    // 15 planets: one relaxation pass; 16 planets: 96 passes and trimming.
    EXPECT_EQ(planetText(generatePlanets(settings(12345, 15, 2, 50, 3))),
              "Sol,711,110,1,32,3.Lyra,344,94,0,18,7.Mira,733,217,0,18,7.Vela,416,187,0,13,4."
              "Corvus,532,172,0,9,3.Pavo,199,305,0,7,2.Ara,183,176,0,7,2.Orion,52,193,0,9,3."
              "Carina,230,88,0,13,4.Draco,608,293,0,9,3.Lupus,2,303,4,32,3.Vega,347,306,3,32,3."
              "Eridanus,751,318,0,9,3.Phoenix,616,86,0,13,4.Antares,84,94,2,32,3");
    // The crowns fall on Lyra and Vela because Mira, between them, is the home of owner 4. Homes
    // of further rivals keep their place in the list; they are not moved to its end.
    EXPECT_EQ(planetText(generatePlanets(settings(12345, 16, 2, 50, 3))),
              "Sol,1176,84,1,32,3.Lyra,558,254,0,18,7.Mira,804,195,4,32,3.Vela,955,209,0,18,7."
              "Corvus,1154,276,0,9,3.Pavo,17,424,0,7,2.Ara,681,257,0,7,2.Orion,983,82,0,9,3."
              "Carina,237,367,0,13,4.Draco,271,226,0,9,3.Lupus,134,274,0,7,2.Vega,392,259,0,7,2."
              "Eridanus,633,164,0,9,3.Phoenix,534,84,3,32,3.Cetus,151,427,0,9,3."
              "Antares,-4,320,2,32,3");
    // Nine crowns are asked for, but four homes leave one planet of five, so Lyra alone becomes a
    // crown.
    EXPECT_EQ(planetText(generatePlanets(settings(7, 5, 9, 50, 3))),
              "Sol,787,232,1,32,3.Lyra,382,309,0,18,7.Mira,582,82,3,32,3.Vela,171,257,4,32,3."
              "Antares,16,103,2,32,3");
}

TEST(GeneratePlanets, DrawsConsumed) {
    struct Case {
        MapSettings s;
        int64_t draws;
    };
    // One draw more or less would shift all that follow it. The counts for large maps fit two
    // draws per candidate for each of 96 passes, plus two per candidate less one: 32 candidates
    // give 6144 + 63 = 6207, and 240 give 46080 + 479 = 46559.
    const Case cases[] = {
        {settings(12345, 7, 0, 50, 1), 36},
        {settings(12345, 15, 2, 50, 3), 66},
        {settings(12345, 16, 2, 50, 3), 6207},
        {settings(4294967295u, 20, 9, 50, 1), 7759},
        {settings(12345, 60, 5, 0, 5), 46559},
    };
    for (const Case& c : cases)
        EXPECT_EQ(generatorDraws(c.s), c.draws) << c.s.planetCount << " planets";
}

// Takes the running hash and returns the new one, so texts can be chained. Reading the characters
// as unsigned keeps bytes above 127 from spreading their sign into the upper bits.
uint64_t fnv1a(uint64_t hash, const std::string& text) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Every planet count at four densities, with crowns and rivals varying along.
TEST(GeneratePlanets, GoldenSweepDigest) {
    // The usual starting value of 64-bit FNV-1a; the multiplier above is its prime. Products wrap
    // at 64 bits, which is well defined for unsigned numbers.
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (int32_t d = 3; d <= 60; ++d) {
        for (int32_t e : {0, 37, 50, 100}) {
            const uint32_t seed = uint32_t(d) * 1000003u + uint32_t(e) * 7919u;
            // The fixed text has 15 characters and the seed 8, which with the closing zero fills
            // the 24 bytes exactly. A longer name would be cut off and change the digest.
            char name[24];
            std::snprintf(name, sizeof name, "VA1.0.1.Sector~%08X", seed);
            // Crowns run from 0 to 6 and rivals from 1 to 6, so the sweep also passes values above
            // the caps of 5.
            const auto planets = generatePlanets(settings(seed, d, d % 7, e, d % 6 + 1));
            hash = fnv1a(hash, std::string(name) + "." + planetText(planets) + "\n");
        }
    }
    // A single changed value anywhere in the sweep changes this number, but it does not tell which
    // map differs; the golden texts above help to narrow that down.
    EXPECT_EQ(hash, 0x19073b3c4e4e1281ULL);
}

struct Layout {
    int32_t planets, density;
};

void expectSoundGalaxy(const MapSettings& s) {
    // The checks compare with the clamped geometry, not with the settings, because callers may ask
    // for more rivals or crowns than fit.
    const MapGeometry g = mapGeometry(s);
    const auto planets = generatePlanets(s);
    ASSERT_EQ(int32_t(planets.size()), g.planets);
    const Planet& sol = planets.front();
    const Planet& antares = planets.back();
    EXPECT_EQ(sol.name, "Sol");
    EXPECT_EQ(sol.owner, 1);
    EXPECT_EQ(antares.name, "Antares");
    EXPECT_EQ(antares.owner, 2);
    // The two homes lie at opposite ends of the x range.
    EXPECT_NE(sol.x < g.width / 2, antares.x < g.width / 2);

    // A multiset, so that a seat given to two planets shows up as a count of 2.
    std::multiset<int32_t> seats;
    int32_t crowns = 0;
    for (size_t i = 0; i < planets.size(); ++i) {
        const Planet& p = planets[i];
        for (size_t j = 0; j < i; ++j) {
            // Squares are compared, which needs no root: the distance is at least 97 when dx * dx
            // + dy * dy is at least 9409.
            const int64_t dx = p.x - planets[j].x, dy = p.y - planets[j].y;
            ASSERT_GE(dx * dx + dy * dy, 97 * 97) << "planets " << j << " and " << i;
        }
        if (p.owner != 0) {
            seats.insert(p.owner);
            EXPECT_EQ(p.ships, 32);
            EXPECT_EQ(p.production, 3);
        } else if (p.production == 7) {
            // A crown is known by its production of 7; ordinary neutral planets reach 4 at most.
            ++crowns;
            EXPECT_EQ(p.ships, 18);
        } else {
            // The pattern goes by the place in the list, not by the number of neutral planets so
            // far. At i = 8, k is 2 and the planet has 13 ships and production 4, even when homes
            // or crowns stand before it.
            const size_t k = (i - 1) % 5;
            EXPECT_EQ(p.ships, (std::array{7, 9, 13, 9, 7}[k]));
            EXPECT_EQ(p.production, (std::array{2, 3, 4, 3, 2}[k]));
        }
        if (i > 0 && i + 1 < planets.size()) {
            EXPECT_EQ(p.name, kPlanetNames[i - 1]);
        }
    }
    // Seat 1 is Sol and 2 is Antares, so two homes exist even with one rival. Together with the
    // size check this rules out seats outside the range.
    for (int32_t seat = 1; seat <= g.rivals + 1; ++seat) EXPECT_EQ(seats.count(seat), 1u);
    EXPECT_EQ(int32_t(seats.size()), g.rivals + 1);
    EXPECT_EQ(crowns, g.crowns);
    // With crowns in play the place after Sol belongs to one of them, so no further rival may take
    // it.
    if (g.crowns >= 1) {
        EXPECT_EQ(planets[1].owner, 0);
        EXPECT_EQ(planets[1].production, 7);
    }
}

TEST(GeneratePlanets, EveryGalaxyIsSound) {
    uint32_t seed = 1;
    for (int32_t d = 3; d <= 60; ++d) {
        for (int32_t e : {0, 13, 50, 88, 100}) {
            for (int32_t rivals : {1, 2, 5}) {
                // The product wraps at 32 bits and spreads the running number over the whole seed
                // range; as the factor is odd, different numbers give different seeds. The rivals
                // value also serves as the crown count.
                const MapSettings s = settings(seed++ * 2654435761u, d, rivals, e, rivals);
                SCOPED_TRACE(testing::Message() << "seed " << s.seed << " planets " << d
                                                << " density " << e << " rivals " << rivals);
                expectSoundGalaxy(s);
            }
        }
    }
}

TEST(GeneratePlanets, HomesTakeEitherSide) {
    std::set<bool> solOnLeft;
    for (uint32_t seed = 0; seed < 16; ++seed)
        for (int32_t d : {7, 30}) {
            const auto planets = generatePlanets(settings(seed, d, 0, 50, 1));
            solOnLeft.insert(planets.front().x < planets.back().x);
        }
    // Two entries mean that both orders, Sol on the left and Sol on the right, turned up among the
    // 32 galaxies. It does not show that each planet count gave both.
    EXPECT_EQ(solOnLeft.size(), 2u);
}

TEST(GeneratePlanets, ModeAndDifficultyDoNotMatter) {
    for (int32_t d : {7, 24}) {
        MapSettings a = settings(99, d, 1, 40, 2);
        MapSettings b = a;
        b.mode = MatchMode::RealTime;
        b.difficulty = Difficulty::VeryHard;
        EXPECT_EQ(generatePlanets(a), generatePlanets(b));
        // The second call with equal settings must match the first, so generating may not carry
        // any state over between calls.
        EXPECT_EQ(generatePlanets(a), generatePlanets(a));
    }
}

TEST(GeneratePlanets, FurtherRivalsAvoidTheCentreWhenCrownsExist) {
    for (uint32_t seed = 0; seed < 40; ++seed) {
        // Nine planets hold six homes and one crown, leaving two ordinary ones, so the four
        // further rivals have few places and would soon hit the crown's if it were not kept free.
        const auto planets = generatePlanets(settings(seed, 9, 1, 50, 5));
        EXPECT_EQ(planets[1].owner, 0);
        EXPECT_EQ(planets[1].production, 7);
    }
}

}  // namespace
}  // namespace vandrel
