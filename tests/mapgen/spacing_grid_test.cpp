// The bucketed spacing test of large fields against the test against every position, on
// spaced fields of the sizes the generator makes, with candidates near their position,
// anywhere in the field and right at the spacing's edge from another position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "mapgen/spacing_grid.h"
#include "sim/random.h"

namespace vandrel {
namespace {

struct Field {
    int32_t width, height, positions;
};

CellPosition inField(const Field& f, int32_t x, int32_t y) {
    return {std::clamp(x, -5, f.width - 5), std::clamp(y, 76, f.height + 76)};
}

// Random positions at least 97 apart, as many as fit in the given number of tries.
Positions spacedField(const Field& f, Mt19937& rng) {
    Positions p;
    for (int32_t tries = 0; tries < 20000 && p.count < f.positions; ++tries) {
        const CellPosition c{uniformInt(rng, -5, f.width - 5), uniformInt(rng, 76, f.height + 76)};
        if (p.clearOfOthers(-1, c.x, c.y)) p.add(c);
    }
    return p;
}

TEST(SpacingGrid, MovesExactlyAsTheTestAgainstEveryPosition) {
    // Offsets whose square length lies just below, at or just above 97 squared.
    const CellPosition edges[] = {{97, 0}, {96, 0}, {65, 72}, {72, 65}, {64, 72}, {68, 69},
                                  {69, 69}, {96, 13}, {96, 14}, {0, 97}, {0, 96}, {1, 96}};
    // Crowded fields, as the generator makes them, and sparse ones, where a candidate at the
    // edge of one position's spacing is often clear of all the others.
    const Field fields[] = {{837, 250, 16}, {1184, 354, 32}, {1323, 396, 40}, {2291, 685, 120},
                            {3240, 968, 240}, {1184, 354, 8}, {3240, 968, 40}};
    Mt19937 rng(97);
    for (const Field& f : fields) {
        Positions grid = spacedField(f, rng);
        Positions plain = grid;
        SpacingGrid spacing(grid, f.width, f.height);
        ASSERT_TRUE(spacing.holdsAll());
        for (int32_t step = 0; step < 40000; ++step) {
            const int32_t k = uniformInt(rng, 0, grid.count - 1);
            const CellPosition at = grid.at[size_t(k)];
            CellPosition c;
            switch (step % 3) {
                case 0:
                    c = inField(f, at.x + uniformInt(rng, -42, 42), at.y + uniformInt(rng, -42, 42));
                    break;
                case 1:
                    c = inField(f, uniformInt(rng, -5, f.width - 5), uniformInt(rng, 76, f.height + 76));
                    break;
                default: {
                    const CellPosition other = grid.at[size_t(uniformInt(rng, 0, grid.count - 1))];
                    const CellPosition e = edges[size_t(uniformInt(rng, 0, int32_t(std::size(edges)) - 1))];
                    const int32_t sx = uniformInt(rng, 0, 1) * 2 - 1, sy = uniformInt(rng, 0, 1) * 2 - 1;
                    c = inField(f, other.x + sx * e.x, other.y + sy * e.y);
                }
            }
            const bool clear = plain.clearOfOthers(k, c.x, c.y);
            if (clear) plain.at[size_t(k)] = c;
            ASSERT_EQ(spacing.tryMove(grid, k, c), clear) << "field " << f.width << " step " << step;
            ASSERT_EQ(grid.at[size_t(k)], plain.at[size_t(k)]);
        }
    }
}

TEST(SpacingGrid, DoesNotHoldAFieldThatIsNotSpaced) {
    Positions p;
    p.add({10, 100});
    p.add({40, 120});  // the same 64-unit bucket
    EXPECT_FALSE(SpacingGrid(p, 1184, 354).holdsAll());
    p.at[1] = {200, 120};
    EXPECT_TRUE(SpacingGrid(p, 1184, 354).holdsAll());
}

}  // namespace
}  // namespace vandrel
