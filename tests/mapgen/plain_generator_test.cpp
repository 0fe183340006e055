// The generator against a plain transcription of its rules: the bounded draw with its two
// divisions, a spacing test against every other position, no grid, no shortcuts. The fast
// generator must give the same planets and leave its engine at the same point for every
// setting, so a fault in any shortcut (grid buckets, remainders, skipped work) shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "mapgen/generator.h"
#include "mapgen/map_spec.h"
#include "plain_random.h"

namespace vandrel {
namespace {

// Rebuilds maps by slow, direct rules and demands the same result from generatePlanetsWith and
// withSeats. Each generator gets its own engine started from the same seed, and since every draw
// advances it, plainGenerate must draw in the same order and also make the draws whose result is
// thrown away. Positions are placed first, then turned into planets, then given extra seats and
// Crowns. Two positions are clear of each other from a distance of exactly 97 upwards, and a
// position is never tested against itself.
bool clearOfOthers(const std::vector<CellPosition>& p, size_t k, int32_t x, int32_t y) {
    for (size_t j = 0; j < p.size(); ++j) {
        const int32_t dx = x - p[j].x, dy = y - p[j].y;
        if (j != k && dx * dx + dy * dy < 97 * 97) return false;
    }
    return true;
}

// The eligible planet whose smallest squared distance to an owned one is largest, the first
// on a tie, or none.
template <class Eligible>
std::optional<size_t> plainFarthest(const std::vector<Planet>& planets, Eligible eligible) {
    std::optional<size_t> best;
    // Starting below zero lets the first eligible planet win even at distance 0, and the strict
    // comparison further down keeps the earlier planet on a tie.
    int64_t bestDistance = -1;
    for (size_t i = 0; i < planets.size(); ++i) {
        if (!eligible(i)) continue;
        int64_t nearest = std::numeric_limits<int64_t>::max();
        for (const Planet& o : planets) {
            if (o.owner == 0) continue;
            const int64_t dx = int64_t(planets[i].x) - o.x, dy = int64_t(planets[i].y) - o.y;
            nearest = std::min(nearest, dx * dx + dy * dy);
        }
        if (nearest > bestDistance) {
            bestDistance = nearest;
            best = i;
        }
    }
    return best;
}

// Needs at least one neutral planet between from and the last entry, since the result is
// dereferenced unchecked. The new home gets the same 32 ships and production 3 as the first two.
void addSeat(std::vector<Planet>& planets, size_t from, int32_t seat) {
    const size_t best = *plainFarthest(planets, [&](size_t i) {
        return i >= from && i + 1 < planets.size() && planets[i].owner == 0;
    });
    planets[best].owner = seat;
    planets[best].ships = 32;
    planets[best].production = 3;
}

std::vector<Planet> plainGenerate(const MapSettings& s, Mt19937& rng) {
    const MapGeometry g = mapGeometry(s);
    const int32_t f = g.candidates, rows = g.rows, cells = g.rows * g.cols;
    std::vector<CellPosition> p;
    // Cells are numbered down each column, so a lies in the first column, b in the last and m in
    // the middle one. With 3 rows and 5 columns, b is 12 to 14 and m is 6 to 8.
    const int32_t a = plainUniformInt(rng, 0, rows - 1);
    const int32_t b = (g.cols - 1) * rows + plainUniformInt(rng, 0, rows - 1);
    const bool coin = plainUniformInt(rng, 0, 1) != 0;
    const int32_t m = (g.cols / 2) * rows + plainUniformInt(rng, 0, rows - 1);
    const int32_t first = coin ? b : a, last = coin ? a : b;
    // Order matters from here on: index 0 becomes Sol, index 1 is the middle position and the
    // final one becomes Antares. The coin decides which side Sol gets.
    p.push_back(cellPosition(g, first));
    p.push_back(cellPosition(g, m));
    std::vector<int32_t> order(static_cast<size_t>(cells));
    for (int32_t c = 0; c < cells; ++c) order[size_t(c)] = c;
    // Shuffles all cells even though the loop below may stop early, because the number of draws
    // must not depend on how many are used.
    plainShuffle(rng, order.data(), cells);
    for (int32_t c : order) {
        // Leaves one place free for last.
        if (int32_t(p.size()) == f - 1) break;
        if (c != first && c != last && c != m) p.push_back(cellPosition(g, c));
    }
    p.push_back(cellPosition(g, last));

    if (g.large) {
        for (int32_t pass = 0; pass < 96; ++pass) {
            for (int32_t k = 0; k < f; ++k) {
                const int32_t x = p[size_t(k)].x, y = p[size_t(k)].y;
                int32_t xl = -5, xh = g.width - 5, yl = 76, yh = g.height + 76;
                // The two ends stay in a band 95 wide on whichever side they are now. At width 837
                // that is -5 to 90, or 737 to 832 from x = 418 on.
                if (k == 0 || k == f - 1) {
                    xl = x >= g.width / 2 ? g.width - 100 : -5;
                    xh = x >= g.width / 2 ? g.width - 5 : 90;
                } else if (k == 1) {
                    xl = g.width / 3;
                    xh = 2 * g.width / 3;
                }
                // Passes 0, 4, 8 and so on draw from the whole allowed range; the others stay
                // within 42 of the current position.
                if (pass % 4 != 0) {
                    xl = std::max(xl, x - 42);
                    xh = std::min(xh, x + 42);
                    yl = std::max(yl, y - 42);
                    yh = std::min(yh, y + 42);
                }
                // x is drawn before y, in separate statements to fix the order, and both are drawn
                // even if the move is then refused.
                const int32_t nx = plainUniformInt(rng, xl, xh);
                const int32_t ny = plainUniformInt(rng, yl, yh);
                if (clearOfOthers(p, size_t(k), nx, ny)) p[size_t(k)] = {nx, ny};
            }
        }
        if (g.planets < f) {
            // Picks which spare candidates survive while indexes 0, 1 and f - 1 stay put. With f =
            // 40 and 20 planets, entries 2 to 38 are shuffled, entry 39 moves to 19 and the rest
            // is cut off.
            plainShuffle(rng, p.data() + 2, f - 3);
            p[size_t(g.planets - 1)] = p[size_t(f - 1)];
            p.resize(size_t(g.planets));
        }
    } else {
        for (size_t k = 0; k < p.size(); ++k) {
            const int32_t x = p[k].x, y = p[k].y;
            // The first clear spot ends the attempts, so the number of draws depends on the
            // outcome; after 16 refusals the position stays where it was.
            for (int32_t attempt = 0; attempt < 16; ++attempt) {
                const int32_t nx = plainUniformInt(rng, std::max(g.xOrigin, x - 60),
                                                   std::min(g.xOrigin + g.width, x + 60));
                const int32_t ny = plainUniformInt(rng, std::max(g.yOrigin, y - 56),
                                                   std::min(g.yOrigin + g.height, y + 56));
                if (clearOfOthers(p, k, nx, ny)) {
                    p[k] = {nx, ny};
                    break;
                }
            }
        }
    }

    const int32_t d = g.planets;
    std::vector<Planet> planets(static_cast<size_t>(d));
    for (int32_t i = 0; i < d; ++i) {
        Planet& planet = planets[size_t(i)];
        planet.x = p[size_t(i)].x;
        planet.y = p[size_t(i)].y;
        const bool home = i == 0 || i == d - 1;
        planet.name = i == 0 ? "Sol" : i == d - 1 ? "Antares" : kPlanetNames[size_t(i - 1)];
        planet.owner = i == 0 ? 1 : i == d - 1 ? 2 : 0;
        // Neutral planets repeat a pattern of five: planet 3 gets 13 ships and production 4, and
        // planet 6 starts again with 7 and 2.
        planet.ships = home ? 32 : std::array{7, 9, 13, 9, 7}[size_t((i - 1) % 5)];
        planet.production = home ? 3 : std::array{2, 3, 4, 3, 2}[size_t((i - 1) % 5)];
    }
    // With Crowns present the search starts at index 2, which keeps planet 1 neutral so that the
    // loop below makes it the first Crown. Seats must come before Crowns, as only planets still
    // neutral may become one.
    for (int32_t seat = 3; seat <= g.rivals + 1; ++seat) addSeat(planets, g.crowns >= 1 ? 2 : 1, seat);
    int32_t crowns = g.crowns;
    for (Planet& planet : planets) {
        if (crowns > 0 && planet.owner == 0) {
            planet.ships = 18;
            planet.production = 7;
            --crowns;
        }
    }
    return planets;
}

void expectSameAsPlain(const MapSettings& s) {
    Mt19937 fastRng(s.seed), plainRng(s.seed);
    const std::vector<Planet> fast = generatePlanetsWith(s, fastRng);
    const std::vector<Planet> plain = plainGenerate(s, plainRng);
    // A failed ASSERT returns from this helper only, so the calling loops go on to their next
    // settings.
    ASSERT_EQ(fast, plain) << "seed " << s.seed << " planets " << s.planetCount << " crowns "
                           << s.crownCount << " density " << s.density << " rivals " << s.rivalCount;
    ASSERT_TRUE(fastRng == plainRng) << "engine left elsewhere: seed " << s.seed << " planets "
                                     << s.planetCount << " density " << s.density;
}

// Surplus owners are released first; then seats are added from rivalsNow + 2. Going from 1 rival
// to 3 adds seats 3 and 4, while going from 4 to 2 frees owners 4 and 5 and adds none.
std::vector<Planet> plainWithSeats(std::vector<Planet> planets, int32_t rivalsNow, int32_t count) {
    for (Planet& p : planets)
        if (p.owner > count + 1) p.owner = 0;
    for (int32_t seat = rivalsNow + 2; seat <= count + 1; ++seat) {
        const auto home = plainFarthest(planets, [&](size_t i) {
            return planets[i].owner == 0 && planets[i].production != 7;
        });
        // One seat without a home empties the whole result, even if earlier seats were placed.
        if (!home) return {};
        planets[*home].owner = seat;
    }
    return planets;
}

// Re-seating generated maps for every count of rivals, up to more than the map can seat.
TEST(PlainGenerator, WithSeatsForEveryCount) {
    uint32_t seed = 77;
    for (int32_t d : {3, 5, 9, 15, 16, 31, 60}) {
        for (int32_t rivals : {1, 3, d - 2}) {
            seed = seed * 1664525u + 1013904223u;
            MapSettings s;
            s.seed = seed;
            s.planetCount = d;
            s.density = int32_t(seed % 101);
            s.crownCount = int32_t(seed >> 30);
            s.rivalCount = rivals;
            const MapSpec map = MapSpec::fromSettings(s);
            const std::vector<Planet> planets = map.materializePlanets();
            int32_t rivalsNow = 0;  // the rivals the generator seated
            // Read from the planets because the generator may seat fewer rivals than the settings
            // ask for.
            for (const Planet& p : planets) rivalsNow = std::max(rivalsNow, p.owner - 1);
            // The last count needs d + 1 seats on d planets, so every map also reaches the empty
            // result.
            for (int32_t count = 1; count <= d; ++count) {
                // An equal count leaves the map generated with an empty planet list, which
                // plainWithSeats would not match.
                if (count == rivalsNow) continue;  // only the difficulty changes
                EXPECT_EQ(map.withSeats(count, Difficulty::Hard).planets, plainWithSeats(planets, rivalsNow, count))
                    << "seed " << seed << " planets " << d << " rivals " << rivals << " count " << count;
            }
        }
    }
}

// Every planet count at every density, with seeds, crowns and rivals varying along.
TEST(PlainGenerator, EveryCountAndDensity) {
    uint32_t seed = 0x9e3779b9u;
    for (int32_t d = 3; d <= 60; ++d) {
        // Counts below 16 take all 101 densities, larger ones every third, 34 each: 1313 + 1530 =
        // 2843 maps.
        for (int32_t e = 0; e <= 100; e += (d >= 16 ? 3 : 1)) {
            seed = seed * 1664525u + 1013904223u;
            MapSettings s;
            s.seed = seed;
            s.planetCount = d;
            s.density = e;
            s.crownCount = int32_t(seed >> 29);        // 0..7, clamped by the generator
            // 1..8 mostly, up to 60 now and then; clamped by the generator
            s.rivalCount = 1 + int32_t(seed >> 26) % (e % 5 == 0 ? 60 : 8);
            expectSameAsPlain(s);
        }
    }
}

// Many seeds on the layouts that are hardest for the spacing test: the most positions
// (60 at density 0), the smallest large field and the densest ones, and the edges of
// the settings' ranges.
TEST(PlainGenerator, ManySeedsOnCrowdedAndEdgeLayouts) {
    struct Layout {
        int32_t planets, density, count;
    };
    // The last two layouts step just outside the ranges of 3 to 60 planets and density 0 to 100,
    // so both generators must apply the same limits.
    const Layout layouts[] = {{60, 0, 40}, {16, 50, 300}, {16, 100, 200}, {60, 100, 150},
                              {15, 0, 300}, {3, 100, 100}, {61, -5, 10}, {2, 101, 100}};
    uint32_t seed = 1;
    for (const Layout& l : layouts) {
        for (int32_t i = 0; i < l.count; ++i) {
            seed = seed * 2654435761u + 12345u;
            MapSettings s;
            // Each layout begins with the smallest and the largest 32-bit seed before using the
            // running sequence.
            s.seed = i < 2 ? (i == 0 ? 0u : 0xffffffffu) : seed;
            s.planetCount = l.planets;
            s.density = l.density;
            s.crownCount = i % 6;
            s.rivalCount = 1 + i % 5;
            expectSameAsPlain(s);
        }
    }
}

}  // namespace
}  // namespace vandrel
