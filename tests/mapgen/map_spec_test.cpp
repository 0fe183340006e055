// MapSpec: generated and stored maps, seats and re-seating.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mapgen/map_spec.h"

namespace vandrel {
namespace {

// Checks MapSpec in its two forms: a generated map, which keeps settings and makes its planets on
// request, and a stored map, which carries its own planet list. Owner 0 is neutral, owner 1 the
// first seat, and rivals follow from 2, so a map with n rivals has n + 1 seats. Hand-placed lists
// keep the distances easy to work out, while a fixed seed serves the generated cases. Most of the
// tests follow withSeats, which turns a generated map into a stored one as soon as the number of
// seats changes.
Planet planet(std::string name, int32_t x, int32_t y, int32_t owner, int32_t ships = 10,
              int32_t production = 2) {
    Planet p;
    p.name = std::move(name);
    p.x = x;
    p.y = y;
    p.owner = owner;
    p.ships = ships;
    p.production = production;
    return p;
}

// The rival count is not derived from the owners, so pass the highest owner less one: owners 1, 2
// and 3 go with 2.
MapSpec storedMap(std::vector<Planet> planets, int32_t rivalCount) {
    MapSpec map;
    map.name = "Test";
    map.planets = std::move(planets);
    map.planetCount = int32_t(map.planets.size());
    map.rivalCount = rivalCount;
    return map;
}

// Sets only the seed; the seven planets and the single rival come from the defaults of
// MapSettings.
MapSettings sevenPlanets() {
    MapSettings s;
    s.seed = 12345;
    return s;
}

TEST(MapSpec, DefaultSettings) {
    const MapSettings a = defaultMapSettings();
    EXPECT_EQ(a.planetCount, 7);
    EXPECT_EQ(a.crownCount, 0);
    EXPECT_EQ(a.density, 50);
    EXPECT_EQ(a.rivalCount, 1);
    EXPECT_EQ(a.mode, MatchMode::TurnBased);
    EXPECT_EQ(a.difficulty, Difficulty::Medium);
    std::set<uint32_t> seeds;
    // Single repeats are tolerated; only eight equal seeds in a row fail.
    for (int i = 0; i < 8; ++i) seeds.insert(newMapSeed());
    EXPECT_GT(seeds.size(), 1u);
}

TEST(MapSpec, FromSettingsKeepsTheSettingsAsGiven) {
    MapSettings s;
    s.seed = 0xBEEF;
    // These values lie outside the generator's ranges on purpose. The spec must carry them
    // unchanged, because limits apply only when planets are made: 99 stays in planetCount, yet 60
    // planets come out below.
    s.planetCount = 99;
    s.crownCount = -2;
    s.density = 300;
    s.rivalCount = 0;
    s.mode = MatchMode::RealTime;
    s.difficulty = Difficulty::Hard;
    const MapSpec map = MapSpec::fromSettings(s);
    EXPECT_EQ(map.name, "Sector 0000BEEF");
    EXPECT_TRUE(map.generated);
    EXPECT_TRUE(map.fields.empty());
    EXPECT_TRUE(map.planets.empty());
    EXPECT_EQ(map.settings, s);
    EXPECT_EQ(map.mode, MatchMode::RealTime);
    EXPECT_EQ(map.difficulty, Difficulty::Hard);
    EXPECT_EQ(map.planetCount, 99);
    EXPECT_EQ(map.crownCount, -2);
    EXPECT_EQ(map.density, 300);
    EXPECT_EQ(map.rivalCount, 0);
    EXPECT_EQ(map.materializePlanets().size(), 60u);
    // The name holds the seed as eight upper-case hex digits padded with zeros: 12345 is 0x3039.
    EXPECT_EQ(MapSpec::fromSettings(sevenPlanets()).name, "Sector 00003039");
}

TEST(MapSpec, MaterializePlanets) {
    const MapSpec generated = MapSpec::fromSettings(sevenPlanets());
    EXPECT_EQ(generated.materializePlanets(), generatePlanets(sevenPlanets()));
    const MapSpec stored = storedMap({planet("A", 0, 0, 1), planet("B", 100, 0, 2), planet("C", 200, 0, 0)}, 1);
    EXPECT_EQ(stored.materializePlanets(), stored.planets);
}

TEST(MapSpec, MaxSeats) {
    // 7 planets, one rival: 5 neutral non-Crown planets.
    EXPECT_EQ(MapSpec::fromSettings(sevenPlanets()).maxSeats(), 7);
    MapSettings crowns = sevenPlanets();
    // Crowns cannot become homes: of the 5 neutral planets 2 are Crowns, so 2 owned + 3 free = 5
    // seats.
    crowns.crownCount = 2;
    EXPECT_EQ(MapSpec::fromSettings(crowns).maxSeats(), 5);
    MapSettings big = sevenPlanets();
    big.planetCount = 60;
    // Owned and free planets would add up to 2 + 58 = 60, so the expected 59 pins a ceiling below
    // that sum.
    EXPECT_EQ(MapSpec::fromSettings(big).maxSeats(), 59);
    const MapSpec stored = storedMap(
        {planet("A", 0, 0, 1), planet("B", 100, 0, 2), planet("C", 200, 0, 0),
         planet("D", 300, 0, 0, 18, 7), planet("E", 400, 0, 3)},
        2);
    // Three owned planets plus C make 4; D is left out because its production of 7 marks a Crown.
    EXPECT_EQ(stored.maxSeats(), 4);
}

TEST(MapSpec, WithSeatsSameCountChangesOnlyTheDifficulty) {
    const MapSpec map = MapSpec::fromSettings(sevenPlanets());
    const MapSpec seated = map.withSeats(1, Difficulty::Hard);
    MapSpec expected = map;
    expected.difficulty = Difficulty::Hard;
    // A generated map holds the difficulty twice, and both copies must change together. The stored
    // map below changes only its own field and leaves its settings alone.
    expected.settings.difficulty = Difficulty::Hard;
    EXPECT_EQ(seated, expected);

    const MapSpec stored = storedMap({planet("A", 0, 0, 1), planet("B", 100, 0, 2), planet("C", 200, 0, 0)}, 1);
    MapSpec storedExpected = stored;
    storedExpected.difficulty = Difficulty::Easy;
    EXPECT_EQ(stored.withSeats(1, Difficulty::Easy), storedExpected);
}

// Sol and Antares on the x axis; the crown is the farthest planet but never a home.
MapSpec fixtureForNewSeats() {
    // Squared distances to the nearest owned planet are Near 250000, Mid 410000, Far 820000 and
    // Crown 4000000. Crown would win if it were eligible, so the fixture shows that it is skipped.
    return storedMap({planet("Sol", 0, 0, 1, 30, 3), planet("Antares", 1000, 0, 2, 30, 3),
                      planet("Near", 500, 0, 0, 5, 2), planet("Mid", 500, 400, 0, 6, 3),
                      planet("Far", 100, 900, 0, 7, 4), planet("Crown", 0, 2000, 0, 18, 7)},
                     1);
}

TEST(MapSpec, WithSeatsAddsHomesFarthestFromOwnedPlanets) {
    const MapSpec map = fixtureForNewSeats();
    const MapSpec seated = map.withSeats(3, Difficulty::Easy);
    EXPECT_FALSE(seated.generated);
    EXPECT_EQ(seated.rivalCount, 3);
    EXPECT_EQ(seated.difficulty, Difficulty::Easy);
    EXPECT_EQ(seated.name, map.name);
    std::vector<int32_t> owners;
    for (const Planet& p : seated.planets) owners.push_back(p.owner);
    // Far (820000 to Sol) first; then Mid (410000) beats Near (250000).
    EXPECT_EQ(owners, (std::vector<int32_t>{1, 2, 0, 4, 3, 0}));
    // Re-seating changes owners only; a new home keeps its neutral ships and production, unlike a
    // home placed by the generator.
    for (size_t i = 0; i < map.planets.size(); ++i) {
        EXPECT_EQ(seated.planets[i].ships, map.planets[i].ships);
        EXPECT_EQ(seated.planets[i].production, map.planets[i].production);
    }
}

TEST(MapSpec, WithSeatsTieGoesToTheFirstPlanet) {
    const MapSpec map = storedMap({planet("Sol", 0, 0, 1), planet("Antares", 1000, 0, 2),
                                   planet("Up", 500, 300, 0), planet("Down", 500, -300, 0)},
                                  1);
    // Up and Down are both 340000 from each owned planet, so only list order can decide.
    const MapSpec seated = map.withSeats(2, Difficulty::Medium);
    EXPECT_EQ(seated.planets[2].owner, 3);
    EXPECT_EQ(seated.planets[3].owner, 0);
}

TEST(MapSpec, WithFewerSeatsSurplusHomesTurnNeutral) {
    MapSettings s = sevenPlanets();
    s.rivalCount = 4;
    const MapSpec map = MapSpec::fromSettings(s);
    // Taken through materializePlanets because a generated map's own planet list is empty.
    const auto before = map.materializePlanets();
    const MapSpec seated = map.withSeats(2, Difficulty::Medium);
    EXPECT_FALSE(seated.generated);
    EXPECT_EQ(seated.rivalCount, 2);
    ASSERT_EQ(seated.planets.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // Two rivals need seats 1 to 3, so owners 4 and 5 become 0. Their planets keep the ships
        // and production of a home.
        EXPECT_EQ(seated.planets[i].owner, before[i].owner > 3 ? 0 : before[i].owner);
        EXPECT_EQ(seated.planets[i].ships, before[i].ships);
        EXPECT_EQ(seated.planets[i].production, before[i].production);
    }
}

TEST(MapSpec, WithSeatsWithoutRoomLeavesNoPlanets) {
    const MapSpec map = storedMap({planet("Sol", 0, 0, 1), planet("Antares", 1000, 0, 2),
                                   planet("Free", 500, 0, 0), planet("Crown", 500, 500, 0, 18, 7)},
                                  1);
    // Two rivals need one new seat, and Free takes it. A third would need Crown, so the whole list
    // comes back empty instead of partly seated, while rivalCount still shows the number asked
    // for. An empty list is thus the sign of failure.
    EXPECT_EQ(map.withSeats(2, Difficulty::Medium).planets.size(), 4u);
    const MapSpec tooMany = map.withSeats(3, Difficulty::Medium);
    EXPECT_TRUE(tooMany.planets.empty());
    EXPECT_EQ(tooMany.rivalCount, 3);
}

TEST(MapSpec, WithSeatsCountsTheRivalsAGeneratedMapReallyHas) {
    // A rival count of 0 in the settings generates one rival; re-seating for one changes
    // nothing but the difficulty rather than placing a second seat 2.
    MapSettings s = sevenPlanets();
    s.rivalCount = 0;
    const MapSpec seated = MapSpec::fromSettings(s).withSeats(1, Difficulty::Hard);
    // A flag still set proves that the difficulty-only path ran, since adding or removing seats
    // clears it.
    EXPECT_TRUE(seated.generated);
    EXPECT_EQ(seated.difficulty, Difficulty::Hard);
}

}  // namespace
}  // namespace vandrel
