#include "mapgen/generator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "mapgen/seating.h"

namespace vandrel {

const std::array<const char*, 58> kPlanetNames = {
    "Lyra",    "Mira",    "Vela",    "Corvus",  "Pavo",    "Ara",     "Orion",    "Carina",
    "Draco",   "Lupus",   "Vega",    "Eridanus", "Phoenix", "Cetus",  "Aquila",   "Indus",
    "Hydra",   "Perseus", "Dorado",  "Norma",   "Fornax",  "Cygnus",  "Pyxis",    "Volans",
    "Crux",    "Pictor",  "Lacerta", "Apus",    "Altair",  "Deneb",   "Rigel",    "Spica",
    "Sirius",  "Albireo", "Atlas",   "Maia",    "Electra", "Merak",   "Dubhe",    "Izar",
    "Alcor",   "Mizar",   "Capella", "Alhena",  "Castor",  "Pollux",  "Alnair",   "Alnilam",
    "Algol",   "Enif",    "Saiph",   "Atria",   "Nashira", "Sargas",  "Hadar",    "Rasalas",
    "Menkent", "Zosma",
};

namespace {

constexpr int32_t kSpacingSquared = kPlanetSpacing * kPlanetSpacing;
constexpr int32_t kLargeFrom = 16;
constexpr int32_t kRelaxPasses = 96;
constexpr int32_t kSmallAttempts = 16;

constexpr int32_t kHomeShips = 32;
constexpr int32_t kHomeProduction = 3;
constexpr int32_t kCrownShips = 18;
constexpr int32_t kCrownProduction = 7;
constexpr std::array<int32_t, 5> kNeutralShips = {7, 9, 13, 9, 7};
constexpr std::array<int32_t, 5> kNeutralProduction = {2, 3, 4, 3, 2};

int32_t nearest(double v) { return int32_t(std::round(v)); }
int32_t ceilInt(double v) { return int32_t(std::ceil(v)); }

// Positions of the galaxy being laid out.
struct Positions {
    std::array<CellPosition, kMaxGridCells> at;
    int32_t count = 0;

    void add(CellPosition p) { at[size_t(count++)] = p; }

    // Whether (nx, ny) keeps the spacing to every position but k.
    bool clearOfOthers(int32_t k, int32_t nx, int32_t ny) const {
        for (int32_t j = 0; j < count; ++j) {
            if (j == k) continue;
            const int32_t dx = nx - at[size_t(j)].x;
            const int32_t dy = ny - at[size_t(j)].y;
            if (dx * dx + dy * dy < kSpacingSquared) return false;
        }
        return true;
    }
};

// The positions of a large field sorted into buckets of 97 x 97 units, so that a spacing
// test looks only at the candidate's bucket and its eight neighbours: a position closer
// than 97 units differs by at most 96 units on each axis. Positions 97 apart put at most
// three into one bucket. A bucket has four (x, y) slots of 16 bits, so one vector step
// tests it; unused slots hold a point far outside the field. Should a bucket ever
// overflow, the grid gives up and every position is tested.
class SpacingGrid {
public:
    SpacingGrid(const Positions& p, int32_t xLow, int32_t yLow, int32_t width, int32_t height)
        : xLow_(xLow),
          yLow_(yLow),
          cols_(std::clamp(width / kPlanetSpacing + 1, 1, kMaxCols - 2)),
          rows_(std::clamp(height / kPlanetSpacing + 1, 1, kMaxRows - 2)),
          stride_(cols_ + 2) {
        const size_t buckets = size_t(stride_ * (rows_ + 2));
        std::fill_n(slots_.begin(), buckets, Slots{kFar, kFar, kFar, kFar, kFar, kFar, kFar, kFar});
        std::fill_n(ids_.begin(), buckets, Ids{-1, -1, -1, -1});
        for (int32_t k = 0; k < p.count && !overflowed_; ++k) insert(k, p.at[size_t(k)]);
    }

    // Moves position k to c when c keeps the spacing to every other position.
    bool tryMove(Positions& p, int32_t k, CellPosition c) {
        if (overflowed_) {
            if (!p.clearOfOthers(k, c.x, c.y)) return false;
            p.at[size_t(k)] = c;
            return true;
        }
        const int32_t from = bucketOfPosition_[size_t(k)];
        const int32_t slot = slotOfPosition_[size_t(k)];
        const int32_t to = bucketOf(c);
        setSlot(from, slot, kFar, kFar);
        if (!clearAround(c, to)) {
            setSlot(from, slot, int16_t(p.at[size_t(k)].x), int16_t(p.at[size_t(k)].y));
            return false;
        }
        p.at[size_t(k)] = c;
        if (to == from) {
            setSlot(from, slot, int16_t(c.x), int16_t(c.y));
        } else {
            ids_[size_t(from)][size_t(slot)] = -1;
            insert(k, c, to);
        }
        return true;
    }

private:
    static constexpr int32_t kMaxCols = 48;
    static constexpr int32_t kMaxRows = 16;
    static constexpr int32_t kBucketSlots = 4;
    // Far enough that no square distance to it falls below the spacing, near enough that
    // every difference to a point of the field fits in 16 bits.
    static constexpr int16_t kFar = -20000;
    using Slots = std::array<int16_t, 2 * kBucketSlots>;  // x0, y0, x1, y1, ...
    using Ids = std::array<int16_t, kBucketSlots>;

    // Buckets are numbered with a border of empty ones around the field.
    int32_t bucketOf(CellPosition c) const {
        const int32_t column = std::clamp((c.x - xLow_) / kPlanetSpacing, 0, cols_ - 1);
        const int32_t row = std::clamp((c.y - yLow_) / kPlanetSpacing, 0, rows_ - 1);
        return (row + 1) * stride_ + column + 1;
    }

    void setSlot(int32_t bucket, int32_t slot, int16_t x, int16_t y) {
        slots_[size_t(bucket)][size_t(2 * slot)] = x;
        slots_[size_t(bucket)][size_t(2 * slot + 1)] = y;
    }

    void insert(int32_t k, CellPosition c) { insert(k, c, bucketOf(c)); }

    void insert(int32_t k, CellPosition c, int32_t bucket) {
        Ids& ids = ids_[size_t(bucket)];
        for (int32_t slot = 0; slot < kBucketSlots; ++slot) {
            if (ids[size_t(slot)] >= 0) continue;
            ids[size_t(slot)] = int16_t(k);
            setSlot(bucket, slot, int16_t(c.x), int16_t(c.y));
            bucketOfPosition_[size_t(k)] = int16_t(bucket);
            slotOfPosition_[size_t(k)] = int8_t(slot);
            return;
        }
        overflowed_ = true;
    }

    // Whether c, in bucket centre, keeps the spacing to every position in the grid.
    bool clearAround(CellPosition c, int32_t centre) const {
#if defined(__SSE2__) || defined(_M_X64)
        const int16_t x = int16_t(c.x), y = int16_t(c.y);
        const __m128i candidate = _mm_set_epi16(y, x, y, x, y, x, y, x);
        const __m128i spacing = _mm_set1_epi32(kSpacingSquared);
        auto closeIn = [&](int32_t bucket) {
            const __m128i slots =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(slots_[size_t(bucket)].data()));
            const __m128i d = _mm_sub_epi16(candidate, slots);
            return _mm_cmplt_epi32(_mm_madd_epi16(d, d), spacing);
        };
        __m128i close = _mm_setzero_si128();
        for (int32_t row : {centre - stride_, centre, centre + stride_}) {
            const __m128i inRow = _mm_or_si128(_mm_or_si128(closeIn(row - 1), closeIn(row)), closeIn(row + 1));
            close = _mm_or_si128(close, inRow);
        }
        return _mm_movemask_epi8(close) == 0;
#else
        bool close = false;
        for (int32_t row : {centre - stride_, centre, centre + stride_}) {
            for (int32_t bucket = row - 1; bucket <= row + 1; ++bucket) {
                const Slots& slots = slots_[size_t(bucket)];
                for (size_t i = 0; i < slots.size(); i += 2) {
                    const int32_t dx = c.x - slots[i];
                    const int32_t dy = c.y - slots[i + 1];
                    close |= dx * dx + dy * dy < kSpacingSquared;
                }
            }
        }
        return !close;
#endif
    }

    int32_t xLow_, yLow_, cols_, rows_, stride_;
    bool overflowed_ = false;
    std::array<Slots, kMaxCols * kMaxRows> slots_;
    std::array<Ids, kMaxCols * kMaxRows> ids_;
    std::array<int16_t, kMaxGridCells> bucketOfPosition_;
    std::array<int8_t, kMaxGridCells> slotOfPosition_;
};

void placeInitialCells(const MapGeometry& g, Mt19937& rng, Positions& out) {
    const int32_t rows = g.rows;
    const int32_t cells = rows * g.cols;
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
    for (int32_t i = 0; i < cells && out.count < g.candidates - 1; ++i) {
        const int32_t c = order[i];
        if (c == first || c == last || c == m) continue;
        out.add(cellPosition(g, c));
    }
    out.add(cellPosition(g, last));
}

void relaxLarge(const MapGeometry& g, Mt19937& rng, Positions& p) {
    const int32_t f = p.count;
    const int32_t yLow = 76;
    const int32_t yHigh = g.height + 76;
    SpacingGrid grid(p, -5, yLow, g.width, g.height);
    for (int32_t pass = 0; pass < kRelaxPasses; ++pass) {
        const bool narrow = pass % 4 != 0;
        for (int32_t k = 0; k < f; ++k) {
            const int32_t x = p.at[size_t(k)].x;
            const int32_t y = p.at[size_t(k)].y;
            int32_t xLow, xHigh;
            if (k == 0 || k == f - 1) {
                if (x >= g.width / 2) {
                    xLow = g.width - 100;
                    xHigh = g.width - 5;
                } else {
                    xLow = -5;
                    xHigh = 90;
                }
            } else if (k == 1) {
                xLow = g.width / 3;
                xHigh = (2 * g.width) / 3;
            } else {
                xLow = -5;
                xHigh = g.width - 5;
            }
            int32_t yl = yLow, yh = yHigh;
            if (narrow) {
                xLow = std::max(xLow, x - 42);
                xHigh = std::min(xHigh, x + 42);
                yl = std::max(yLow, y - 42);
                yh = std::min(yHigh, y + 42);
            }
            const int32_t nx = uniformInt(rng, xLow, xHigh);
            const int32_t ny = uniformInt(rng, yl, yh);
            grid.tryMove(p, k, {nx, ny});
        }
    }
}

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
    if (d >= f) return;
    shuffleList(rng, p.at.data() + 2, size_t(f - 3));
    p.at[size_t(d - 1)] = p.at[size_t(f - 1)];
    p.count = d;
}

}  // namespace

MapGeometry mapGeometry(const MapSettings& s) {
    const int32_t e = std::clamp(s.density, 0, 100);
    return mapGeometryFromPowers(s, std::pow(2.0, double(100 - e) / 50.0),
                                 std::pow(2.0, double(50 - e) / 100.0));
}

MapGeometry mapGeometryFromPowers(const MapSettings& s, double w, double smallScale) {
    MapGeometry g;
    g.planets = std::clamp(s.planetCount, kMinPlanets, kMaxPlanets);
    g.rivals = std::clamp(s.rivalCount, 1, g.planets - 2);
    g.crowns = std::clamp(s.crownCount, 0, std::min(kMaxCrowns, g.planets - g.rivals - 1));
    g.density = std::clamp(s.density, 0, 100);
    g.large = g.planets >= kLargeFrom;

    double scale;
    if (g.large) {
        const double l = w * double(g.planets);
        g.candidates = nearest(l);
        scale = std::sqrt(l / 15.0);
    } else {
        g.candidates = g.planets;
        scale = smallScale;
    }
    g.width = ceilInt(scale * 810.0);
    g.xStep = nearest(scale * 184.0);
    g.yStep = std::max(kPlanetSpacing, nearest(scale * 113.0));
    g.height = ceilInt(scale * 242.0);
    if (!g.large) g.height = std::max(g.height, 2 * g.yStep + 16);
    g.xOrigin = std::max(0, (810 - g.width) / 2) - 5;
    g.yOrigin = std::max(0, (242 - g.height) / 2) + 76;

    if (g.large) {
        g.rows = g.height / kPlanetSpacing + 1;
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

    const size_t firstRivalCandidate = g.crowns >= 1 ? 2 : 1;
    const size_t lastRivalCandidate = size_t(d - 2);
    for (int32_t seat = 3; seat <= g.rivals + 1; ++seat) {
        // A candidate is always left: at least d - seat of them, and seat <= rivals + 1 <= d - 1.
        const size_t best = *farthestFromOwned(planets, [&](size_t i) {
            return i >= firstRivalCandidate && i <= lastRivalCandidate && planets[i].owner == 0;
        });
        Planet& home = planets[best];
        home.owner = seat;
        home.ships = kHomeShips;
        home.production = kHomeProduction;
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
