/*
 * Turns clamped settings and a seeded engine into a list of planets. The settings fix a field and
 * a grid; starting cells are drawn from the grid, shifted at random, and in a large layout thinned
 * to the wanted number. Positions keep their order throughout: the first and last are the homes of
 * seats 1 and 2, the second is the centre. Further homes and crowns are then assigned without
 * drawing. Each draw, its range and its order shape the result, so changing one changes the map
 * that a settings code stands for.
 */
#include "mapgen/generator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "mapgen/seating.h"
#include "mapgen/spacing_grid.h"

namespace vandrel {

const std::array<const char*, 58> kPlanetNames = {
    "Lyra",     "Mira",     "Vela",     "Corvus",   "Pavo",     "Ara",      "Orion",
    "Carina",   "Draco",    "Lupus",    "Vega",     "Eridanus", "Phoenix",  "Cetus",
    "Aquila",   "Indus",    "Hydra",    "Perseus",  "Dorado",   "Norma",    "Fornax",
    "Cygnus",   "Pyxis",    "Volans",   "Crux",     "Pictor",   "Lacerta",  "Apus",
    "Altair",   "Deneb",    "Rigel",    "Spica",    "Sirius",   "Albireo",  "Atlas",
    "Maia",     "Electra",  "Merak",    "Dubhe",    "Izar",     "Alcor",    "Mizar",
    "Capella",  "Alhena",   "Castor",   "Pollux",   "Alnair",   "Alnilam",  "Algol",
    "Enif",     "Saiph",    "Atria",    "Nashira",  "Sargas",   "Hadar",    "Rasalas",
    "Menkent",  "Zosma",
};

namespace {

// Fifteen planets, the most a small layout has, fill its 3 by 5 cells exactly.
constexpr int32_t kLargeFrom = 16;
constexpr int32_t kRelaxPasses = 96;
constexpr int32_t kSmallAttempts = 16;

constexpr int32_t kHomeShips = 32;
constexpr int32_t kHomeProduction = 3;
constexpr int32_t kCrownShips = 18;
// Indexed by (i - 1) % 5 for list index i, so the centre, i = 1, has 7 ships and production 2
// unless it becomes a home or a crown.
constexpr std::array<int32_t, 5> kNeutralShips = {7, 9, 13, 9, 7};
constexpr std::array<int32_t, 5> kNeutralProduction = {2, 3, 4, 3, 2};

int32_t nearest(double v) { return int32_t(std::round(v)); }
int32_t ceilInt(double v) { return int32_t(std::ceil(v)); }

void placeInitialCells(const MapGeometry& g, Mt19937& rng, Positions& out) {
    const int32_t rows = g.rows;
    const int32_t cells = rows * g.cols;
    // Cells are numbered column by column, so a lies in the first column, b in the last and m in
    // column cols / 2. The coin decides which end seat 1 gets.
    const int32_t a = uniformInt(rng, 0, rows - 1);
    const int32_t b = (g.cols - 1) * rows + uniformInt(rng, 0, rows - 1);
    const bool coin = uniformInt(rng, 0, 1) != 0;
    const int32_t m = (g.cols / 2) * rows + uniformInt(rng, 0, rows - 1);
    const int32_t first = coin ? b : a;
    const int32_t last = coin ? a : b;

    out.add(cellPosition(g, first));
    out.add(cellPosition(g, m));
    std::array<int32_t, kMaxGridCells> order;
    for (int32_t c = 0; c < cells; ++c) order[c] = c;
    shuffleList(rng, order.data(), size_t(cells));
    // Stopping at candidates - 1 keeps a slot for the other home, which must come last. With 3
    // planets the loop adds nothing, as two positions are already there.
    for (int32_t i = 0; i < cells && out.count < g.candidates - 1; ++i) {
        const int32_t c = order[i];
        if (c == first || c == last || c == m) continue;
        out.add(cellPosition(g, c));
    }
    out.add(cellPosition(g, last));
}

// uniformInt for a range of at most 85 values, which always has its multiplier tabled.
int32_t uniformNarrow(Mt19937& rng, int32_t lo, int32_t hi) {
    const uint32_t r = uint32_t(hi - lo + 1);
    return UniformRange(lo, r, kRemainderMultipliers[r])(rng);
}

// One candidate for a home or the centre, k, from its x zone [zoneLow, zoneHigh] and the
// field's height, both narrowed to 42 around the position on narrow passes.
void relaxInZone(const MapGeometry& g, Mt19937& rng, Positions& p, SpacingGrid& grid, int32_t k,
                 int32_t zoneLow, int32_t zoneHigh, bool narrow) {
    const CellPosition at = p.at[size_t(k)];
    int32_t yLow = 76, yHigh = g.height + 76;
    if (narrow) {
        // A home at x = 20 draws from max(-5, -22) = -5 to min(90, 62) = 62. The position must lie
        // in its zone, or the range could come out empty.
        zoneLow = std::max(zoneLow, at.x - 42);
        zoneHigh = std::min(zoneHigh, at.x + 42);
        yLow = std::max(yLow, at.y - 42);
        yHigh = std::min(yHigh, at.y + 42);
    }
    const int32_t nx = uniformInt(rng, zoneLow, zoneHigh);
    const int32_t ny = uniformInt(rng, yLow, yHigh);
    grid.tryMove(p, k, {nx, ny});
}

// The zone of a home: the end of the field it lies at.
std::pair<int32_t, int32_t> homeZone(const MapGeometry& g, int32_t x) {
    // The side is read from the position because the coin in placeInitialCells may put either home
    // at either end.
    if (x >= g.width / 2) return {g.width - 100, g.width - 5};
    return {-5, 90};
}

// Positions 0 and f - 1 are the homes, 1 the centre; the others range over the whole
// field, with the same ranges on every wide pass and ranges of at most 85 values on the
// narrow ones, so their loops are written out apart.
void relaxLarge(const MapGeometry& g, Mt19937& rng, Positions& p) {
    const int32_t f = p.count;
    const int32_t xLow = -5, xHigh = g.width - 5, yLow = 76, yHigh = g.height + 76;
    SpacingGrid grid(p, g.width, g.height);
    const UniformRange wideX(xLow, xHigh);
    const UniformRange wideY(yLow, yHigh);
    for (int32_t pass = 0; pass < kRelaxPasses; ++pass) {
        const bool narrow = pass % 4 != 0;
        const auto [homeLow, homeHigh] = homeZone(g, p.at[0].x);
        relaxInZone(g, rng, p, grid, 0, homeLow, homeHigh, narrow);
        relaxInZone(g, rng, p, grid, 1, g.width / 3, (2 * g.width) / 3, narrow);
        if (narrow) {
            for (int32_t k = 2; k < f - 1; ++k) {
                const CellPosition at = p.at[size_t(k)];
                // x and y are drawn in separate statements, since as two arguments of one call
                // their order would be unspecified.
                const int32_t nx = uniformNarrow(rng, std::max(xLow, at.x - 42), std::min(xHigh, at.x + 42));
                const int32_t ny = uniformNarrow(rng, std::max(yLow, at.y - 42), std::min(yHigh, at.y + 42));
                grid.tryMove(p, k, {nx, ny});
            }
        } else {
            for (int32_t k = 2; k < f - 1; ++k) {
                const int32_t nx = wideX(rng);
                const int32_t ny = wideY(rng);
                grid.tryMove(p, k, {nx, ny});
            }
        }
        const auto [lastLow, lastHigh] = homeZone(g, p.at[size_t(f - 1)].x);
        relaxInZone(g, rng, p, grid, f - 1, lastLow, lastHigh, narrow);
    }
}

// Gives each planet up to 16 tries at a random spot near its cell, within the field, and takes the
// first that is clear of the others. When all fail, it keeps its cell. Later planets are tested
// against the positions already moved.
void relaxSmall(const MapGeometry& g, Mt19937& rng, Positions& p) {
    for (int32_t k = 0; k < p.count; ++k) {
        const int32_t x = p.at[size_t(k)].x;
        const int32_t y = p.at[size_t(k)].y;
        const int32_t xLow = std::max(g.xOrigin, x - 60);
        const int32_t xHigh = std::min(g.xOrigin + g.width, x + 60);
        const int32_t yLow = std::max(g.yOrigin, y - 56);
        const int32_t yHigh = std::min(g.yOrigin + g.height, y + 56);
        for (int32_t attempt = 0; attempt < kSmallAttempts; ++attempt) {
            const int32_t nx = uniformInt(rng, xLow, xHigh);
            const int32_t ny = uniformInt(rng, yLow, yHigh);
            if (p.clearOfOthers(k, nx, ny)) {
                p.at[size_t(k)] = {nx, ny};
                break;
            }
        }
    }
}

// Keeps d positions: the two homes and the centre, and d - 3 of the others at random.
void trim(int32_t d, Mt19937& rng, Positions& p) {
    const int32_t f = p.count;
    // At density 100 w is 1, so a large layout has no spare candidates and nothing is drawn here.
    if (d >= f) return;
    // With d = 16 and f = 32, positions 2 to 30 are shuffled, the 13 now at 2 to 14 stay, and the
    // home at 31 moves to 15.
    shuffleList(rng, p.at.data() + 2, size_t(f - 3));
    p.at[size_t(d - 1)] = p.at[size_t(f - 1)];
    p.count = d;
}

}  // namespace

// Density 50 gives w = 2 and a small scale of 1; density 0 gives 4 and about 1.41, so a lower
// density means a roomier field.
MapGeometry mapGeometry(const MapSettings& s) {
    const int32_t e = std::clamp(s.density, 0, 100);
    return mapGeometryFromPowers(s, std::pow(2.0, double(100 - e) / 50.0),
                                 std::pow(2.0, double(50 - e) / 100.0));
}

MapGeometry mapGeometryFromPowers(const MapSettings& s, double w, double smallScale) {
    MapGeometry g;
    g.planets = std::clamp(s.planetCount, kMinPlanets, kMaxPlanets);
    // The order of these clamps matters, as each limit uses the values before it. At least one
    // planet stays unowned, and crowns must fit among the unowned: 7 planets with 5 rivals leave
    // room for 1 crown.
    g.rivals = std::clamp(s.rivalCount, 1, g.planets - 2);
    g.crowns = std::clamp(s.crownCount, 0, std::min(kMaxCrowns, g.planets - g.rivals - 1));
    g.density = std::clamp(s.density, 0, 100);
    g.large = g.planets >= kLargeFrom;

    double scale;
    if (g.large) {
        const double l = w * double(g.planets);
        g.candidates = nearest(l);
        // The area grows with the candidates, so each keeps about the same room. 16 planets at
        // density 50 give l = 32, scale 1.46, width 1184 and height 354.
        scale = std::sqrt(l / 15.0);
    } else {
        g.candidates = g.planets;
        scale = smallScale;
    }
    g.width = ceilInt(scale * 810.0);
    g.xStep = nearest(scale * 184.0);
    g.yStep = std::max(kPlanetSpacing, nearest(scale * 113.0));
    g.height = ceilInt(scale * 242.0);
    // Leaves room for three rows yStep apart. At density 100 yStep is raised from 80 to 97, so the
    // height goes from 172 to 2 * 97 + 16 = 210.
    if (!g.large) g.height = std::max(g.height, 2 * g.yStep + 16);
    g.xOrigin = std::max(0, (810 - g.width) / 2) - 5;
    g.yOrigin = std::max(0, (242 - g.height) / 2) + 76;

    if (g.large) {
        g.rows = g.height / kPlanetSpacing + 1;
        // Rounds candidates / rows up, so that there are enough cells: 32 candidates at height 354
        // give 4 rows and (32 + 3) / 4 = 8 columns.
        g.cols = (g.candidates + g.height / kPlanetSpacing) / g.rows;
    } else {
        g.rows = 3;
        g.cols = 5;
    }
    return g;
}

CellPosition cellPosition(const MapGeometry& g, int32_t cell) {
    const int32_t column = cell / g.rows;
    const int32_t row = cell % g.rows;
    // A large grid runs from edge to edge, and multiplying before the integer division puts the
    // last column exactly at width - 5. A small one is built around its middle cell: at density 50
    // cell 0 lies at (-368 + 405 - 5, -113 + 121 + 76) = (32, 84).
    if (g.large)
        return {column * g.width / (g.cols - 1) - 5, row * g.height / (g.rows - 1) + 76};
    return {(column - 2) * g.xStep + g.width / 2 + g.xOrigin,
            (row - 1) * g.yStep + g.height / 2 + g.yOrigin};
}

std::vector<Planet> generatePlanetsWith(const MapSettings& settings, Mt19937& rng) {
    const MapGeometry g = mapGeometry(settings);
    const int32_t d = g.planets;
    Positions p;
    placeInitialCells(g, rng, p);
    if (g.large) {
        relaxLarge(g, rng, p);
        trim(d, rng, p);
    } else {
        relaxSmall(g, rng, p);
    }

    std::vector<Planet> planets(static_cast<size_t>(d));
    for (int32_t i = 0; i < d; ++i) {
        Planet& planet = planets[size_t(i)];
        planet.x = p.at[size_t(i)].x;
        planet.y = p.at[size_t(i)].y;
        if (i == 0 || i == d - 1) {
            planet.name = i == 0 ? "Sol" : "Antares";
            planet.owner = i == 0 ? 1 : 2;
            planet.ships = kHomeShips;
            planet.production = kHomeProduction;
        } else {
            planet.name = kPlanetNames[size_t(i - 1)];
            planet.ships = kNeutralShips[size_t((i - 1) % 5)];
            planet.production = kNeutralProduction[size_t((i - 1) % 5)];
        }
    }

    // With crowns, index 1 is kept from the rivals, so the centre stays unowned and, being first
    // in list order, becomes the first crown.
    const size_t firstRivalCandidate = g.crowns >= 1 ? 2 : 1;
    const size_t lastRivalCandidate = size_t(d - 2);
    // Must follow the loop above, because the constructor reads the owners set there.
    FarthestSeating seating(planets);
    for (int32_t seat = 3; seat <= g.rivals + 1; ++seat) {
        // A candidate is always left: at least d - seat of them, and seat <= rivals + 1 <= d - 1.
        const size_t best = *seating.farthest(planets, [&](size_t i) {
            return i >= firstRivalCandidate && i <= lastRivalCandidate && planets[i].owner == 0;
        });
        Planet& home = planets[best];
        home.owner = seat;
        home.ships = kHomeShips;
        home.production = kHomeProduction;
        seating.taken(planets, best);
    }

    int32_t crownsLeft = g.crowns;
    for (Planet& planet : planets) {
        if (crownsLeft == 0) break;
        if (planet.owner != 0) continue;
        planet.ships = kCrownShips;
        planet.production = kCrownProduction;
        --crownsLeft;
    }
    return planets;
}

// Counts by stepping a second engine from the same seed until it equals the used one. Whole
// engines are compared, not outputs, so a repeated output can't end the count early.
int64_t generatorDraws(const MapSettings& settings) {
    Mt19937 rng(settings.seed);
    generatePlanetsWith(settings, rng);
    Mt19937 probe(settings.seed);
    int64_t draws = 0;
    while (!(probe == rng)) {
        probe();
        ++draws;
    }
    return draws;
}

std::vector<Planet> generatePlanets(const MapSettings& settings) {
    Mt19937 rng(settings.seed);
    return generatePlanetsWith(settings, rng);
}

}  // namespace vandrel
