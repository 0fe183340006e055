// Map codes: settings codes and listing codes, writing and strict reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "mapgen/map_spec.h"

namespace vandrel {
namespace {

// Dots separate the parts and commas the values inside a part. After the prefix come the real-time
// flag (0), the difficulty (1 for Medium) and the map name, with "~" standing for a space. A
// planet then gives name, x, y, owner, ships and production: "Lyra,400,84,0,7,2" is unowned, at
// (400, 84), with 7 ships and production 2.
const std::string kExampleListing =
    "VA1.0.1.My~Map.Sol,32,197,1,32,3.Lyra,400,84,0,7,2.Antares,768,310,2,32,3";
// Ten values, against six for a planet, which is how the two are told apart. The leading dot is
// left out, so each user puts "." in front.
const std::string kField = "H,dust-1,Dust~Cloud,asteroids,400,200,80,0,0,25";
// The exact galaxy seed 12345 must give, named after the seed in eight hex digits (12345 is
// 0x3039). A generator change that breaks this text also makes an unchanged settings code stand
// for another galaxy.
const std::string kGoldenListing12345 =
    "VA1.0.1.Sector~00003039.Sol,711,110,1,32,3.Lyra,344,94,0,7,2.Mira,733,217,0,9,3."
    "Vela,416,187,0,13,4.Corvus,532,172,0,9,3.Pavo,199,305,0,7,2.Antares,33,126,2,32,3";

// Checks nothing, so tests can build refused parts as well as good ones. The part brings its own
// leading dot, which lets parts be joined by plain appending.
std::string planetPart(const std::string& name, int x, int y, int owner, int ships = 7,
                       int production = 2) {
    return "." + name + "," + std::to_string(x) + "," + std::to_string(y) + "," +
           std::to_string(owner) + "," + std::to_string(ships) + "," + std::to_string(production);
}

std::string numbered(int i) {
    char name[8];
    std::snprintf(name, sizeof name, "P%d", i);
    return name;
}

// A listing code with the given planet parts after the header "VA1.0.1.M".
std::string listing(const std::vector<std::string>& parts, const std::string& prefix = "VA1.") {
    std::string out = prefix + "0.1.M";
    for (const std::string& part : parts) out += part;
    return out;
}

// The smallest listing that reads: three planets, with seats 1 and 2 both taken. Dropping Lyra is
// enough to have it refused, as a case in Rejected shows.
const std::vector<std::string> kThreePlanets = {
    planetPart("Sol", 32, 197, 1), planetPart("Lyra", 400, 84, 0), planetPart("Antares", 768, 310, 2)};

// Takes the parts by value, so the shared kThreePlanets stays unchanged. The additions go last,
// which matters because a planet after a field is refused.
std::vector<std::string> withParts(std::vector<std::string> parts, const std::vector<std::string>& more) {
    parts.insert(parts.end(), more.begin(), more.end());
    return parts;
}

// A valid "VA2." code of exactly `length` characters (2300..3100): 60 planets with long
// names and five-character coordinates, then fields whose id and name lengths are tuned.
std::string codeOfLength(size_t length) {
    // This header has 20 characters and each of the 60 planet parts 37, so 2240 are in place
    // before the first field. Planets stand at least 100 units apart, beyond the required 64.
    std::string out = "VA2.1.2.Long~Listing";
    for (int i = 0; i < 60; ++i) {
        const int owner = i == 0 ? 1 : i == 1 ? 2 : 0;
        char name[17];
        std::snprintf(name, sizeof name, "Planet~Number~%02d", i);
        out += planetPart(name, -8000 + (i % 10) * 100, -8000 + (i / 10) * 100, owner, 999, 7);
    }
    const std::string tail = ",asteroids,-8000,-8000,1000,100,1000,100";
    const size_t fullField = 1 + 2 + 32 + 1 + 32 + tail.size();
    // Rounds up to the number of full-size fields that reach the length; the loop then shortens
    // them by the excess. For 3000, with 108 characters to a full field, that is (760 + 107) / 108
    // = 8 fields, giving 3104 characters and an excess of 104.
    const size_t fields = (length - out.size() + fullField - 1) / fullField;
    size_t excess = out.size() + fields * fullField - length;
    for (size_t k = 0; k < fields; ++k) {
        // Cuts stop at 31 so that an id or a name keeps at least one character. With an excess of
        // 104, the first field loses 31 and 31, the second 31 and 11, and the other six stay full.
        const size_t idCut = std::min<size_t>(excess, 31);
        excess -= idCut;
        const size_t nameCut = std::min<size_t>(excess, 31);
        excess -= nameCut;
        out += ".H," + std::string(32 - idCut, char('a' + k)) + "," + std::string(32 - nameCut, 'N') + tail;
    }
    EXPECT_EQ(out.size(), length);
    return out;
}

TEST(SettingsCode, ExampleReadsAndWritesBack) {
    // The numbers are seed, planets, Crowns, density, rivals, real-time flag and difficulty, in
    // that order.
    const auto map = parseMapCode("VD1-12345-7-0-50-1-0-1");
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->generated);
    EXPECT_EQ(map->settings.seed, 12345u);
    EXPECT_EQ(map->settings.planetCount, 7);
    EXPECT_EQ(map->settings.crownCount, 0);
    EXPECT_EQ(map->settings.density, 50);
    EXPECT_EQ(map->settings.rivalCount, 1);
    EXPECT_EQ(map->mode, MatchMode::TurnBased);
    EXPECT_EQ(map->difficulty, Difficulty::Medium);
    EXPECT_EQ(map->name, "Sector 00003039");
    EXPECT_EQ(map->code(), "VD1-12345-7-0-50-1-0-1");
    EXPECT_EQ(map->listingCode(), kGoldenListing12345);

    // A leading zero in the seed is read but not written back, so two texts can name one map.
    // Listing codes are stricter and refuse "007".
    const auto padded = parseMapCode("VD1-012345-7-0-50-1-0-1");
    ASSERT_TRUE(padded);
    EXPECT_EQ(*padded, *map);
    EXPECT_EQ(padded->code(), "VD1-12345-7-0-50-1-0-1");
}

TEST(SettingsCode, RealTimeFlagIsTheReverseOfTheModeValue) {
    const auto map = parseMapCode("VD1-1-7-0-50-1-1-2");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->mode, MatchMode::RealTime);
    EXPECT_EQ(map->settings.mode, MatchMode::RealTime);
    EXPECT_EQ(map->difficulty, Difficulty::Hard);
    EXPECT_EQ(map->code(), "VD1-1-7-0-50-1-1-2");
    EXPECT_TRUE(map->listingCode().starts_with("VA1.1.2.Sector~00000001."));

    // Only seed and mode are set, so the 7, 0, 50, 1 and final 1 in the expected code are the
    // defaults of MapSettings; changing one of those breaks this check.
    MapSettings s;
    s.seed = 1;
    s.mode = MatchMode::TurnBased;
    EXPECT_EQ(MapSpec::fromSettings(s).code(), "VD1-1-7-0-50-1-0-1");
}

TEST(SettingsCode, AcceptedEdges) {
    const char* codes[] = {
        "VD1-4294967295-60-5-0-5-1-2",
        "VD1-0-3-1-100-1-0-0",          // 3 planets: one rival, one crown
        "VD1-9-7-1-50-5-0-1",           // 7 planets, 5 rivals: one crown left
        "VD1-9-20-5-50-1-0-1",
    };
    for (const char* code : codes) EXPECT_TRUE(parseMapCode(code)) << code;
    // Four characters of prefix, 46 zeros and 14 more make 64, the longest settings code that
    // reads. The zeros leave the seed at 9.
    const std::string longest = "VD1-" + std::string(46, '0') + "9-7-0-50-1-0-1";
    ASSERT_EQ(longest.size(), 64u);
    EXPECT_TRUE(parseMapCode(longest));
    // One more zero makes 65 characters without changing a value, so the length alone gets it
    // refused.
    EXPECT_FALSE(parseMapCode("VD1-0" + longest.substr(4)));
}

TEST(SettingsCode, Rejected) {
    // Seed 4294967296 is one past the largest 32-bit value, and the longer seed does not fit in 64
    // bits either; neither may wrap round into a valid one. Crowns are limited to planets minus
    // rivals minus one for the player, and to five: 5 - 3 - 1 = 1, so two are refused.
    const char* codes[] = {
        "VD1-1-7-0-50-1-0-1-",
        "VD1-1-7-0-50-1-0",
        "VD1-4294967296-7-0-50-1-0-1",
        "VD1-99999999999999999999999-7-0-50-1-0-1",
        "VD1-1-7-0-50-6-0-1",           // 7 planets allow at most 5 rivals
        "VD1-1-20-0-50-6-0-1",          // so do 20
        "VD1-1-5-2-50-3-0-1",           // 5 planets, 3 rivals: at most 1 crown
        "VD1-1-7-6-50-1-0-1",           // never more than 5 crowns
        "VD1-1-3-2-50-1-0-1",
        "VD1-1-7-0-50-1-0-3",           // Very Hard is never stored in a map
        "VD1-1-2-0-50-1-0-1",
        "VD1-1-61-0-50-1-0-1",
        "VD1-1-7-0-101-1-0-1",
        "VD1-1-7-0-50-0-0-1",
        "VD1-1-7-0-50-1-2-1",
        "VD1--7-0-50-1-0-1",
        "VD1-1-7-0-50-1-0-+1",
        "VD1-1-7-0-50-1-0- 1",
        "VD1-1-7-0-50-1-0-1 ",
        "VD1-1-7-0-50-1-0-1\r",
        " VD1-1-7-0-50-1-0-1",
        "vd1-1-7-0-50-1-0-1",
        "VD2-1-7-0-50-1-0-1",
        "VD1-1-7-0--50-1-0-1",
        "VD1-",
        "VD1",
        "",
    };
    for (const char* code : codes) EXPECT_FALSE(parseMapCode(code)) << '"' << code << '"';
}

TEST(ListingCode, ExampleReadsAndWritesBack) {
    const auto map = parseMapCode(kExampleListing);
    ASSERT_TRUE(map);
    EXPECT_FALSE(map->generated);
    EXPECT_EQ(map->name, "My Map");
    EXPECT_EQ(map->mode, MatchMode::TurnBased);
    EXPECT_EQ(map->difficulty, Difficulty::Medium);
    ASSERT_EQ(map->planets.size(), 3u);
    EXPECT_EQ(map->planets[1].name, "Lyra");
    EXPECT_EQ(map->planets[1].x, 400);
    EXPECT_EQ(map->planets[1].y, 84);
    EXPECT_EQ(map->planets[1].ships, 7);
    EXPECT_EQ(map->planets[1].production, 2);
    // The listing holds no such counts; they come from the planets on reading. Two owned planets
    // mean one rival. Density, which a listing does not carry, reads as 50.
    EXPECT_EQ(map->planetCount, 3);
    EXPECT_EQ(map->crownCount, 0);
    EXPECT_EQ(map->density, 50);
    EXPECT_EQ(map->rivalCount, 1);
    EXPECT_TRUE(map->fields.empty());
    EXPECT_EQ(map->code(), kExampleListing);
    EXPECT_EQ(map->listingCode(), kExampleListing);
}

TEST(ListingCode, FieldsNamesAndSeatsRoundTrip) {
    // Puts values at their limits: coordinates of -8192 and 8192, a planet with 0 ships and
    // production 1, and two planets 64 units apart. Two "~" in a row inside a name stay two
    // spaces.
    const std::string code =
        "VA2.1.2.Two~~Spaces" + planetPart("Sol", 0, 0, 1) + planetPart("Big~Crown", 64, 0, 0, 18, 7) +
        planetPart("Antares", -8192, 8192, 2) + planetPart("Third", 8192, -8192, 3, 0, 1) + "." + kField +
        ".H,b,V,vortex,-8192,8192,1024,100,1024,100";
    const auto map = parseMapCode(code);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->name, "Two  Spaces");
    EXPECT_EQ(map->mode, MatchMode::RealTime);
    EXPECT_EQ(map->difficulty, Difficulty::Hard);
    EXPECT_EQ(map->planets[1].name, "Big Crown");
    EXPECT_EQ(map->crownCount, 1);
    EXPECT_EQ(map->rivalCount, 2);
    ASSERT_EQ(map->fields.size(), 2u);
    EXPECT_EQ(map->fields[0].id, "dust-1");
    EXPECT_EQ(map->fields[0].name, "Dust Cloud");
    EXPECT_EQ(map->fields[0].loss, 25);
    EXPECT_EQ(map->fields[1].coreRadius, 1024);
    EXPECT_EQ(map->code(), code);
}

TEST(ListingCode, AcceptedEdges) {
    // Fills a grid ten wide with neighbours 64 units apart, the closest allowed, and gives the
    // first six planets to seats 1 to 6.
    std::vector<std::string> sixty;
    for (int i = 0; i < 60; ++i)
        sixty.push_back(planetPart(numbered(i), (i % 10) * 64, (i / 10) * 64, i < 6 ? i + 1 : 0));
    std::vector<std::string> sixteenFields = kThreePlanets;
    for (int i = 0; i < 16; ++i) sixteenFields.push_back("." + kField);
    const std::string codes[] = {
        listing(sixty),  // 60 planets, seats 1 to 6
        listing(sixteenFields, "VA2."),
        listing({planetPart("Sol", 0, 0, 1), planetPart("Lyra", 64, 0, 0), planetPart("Antares", 0, 64, 2)}),
        // In "VA1." and wherever it has six values, "H,..." is a planet named H.
        listing(withParts(kThreePlanets, {".H,100,400,0,7,2"})),
        listing(withParts(kThreePlanets, {".H,100,400,0,7,2", "." + kField}), "VA2."),
        listing({planetPart("SixteenLetters16", 0, 0, 1), planetPart("B", 100, 0, 2),
                 planetPart("C", 200, 0, 0)}),
        "VA1.0.0." + std::string(32, 'N') + kThreePlanets[0] + kThreePlanets[1] + kThreePlanets[2],
        codeOfLength(3000),
    };
    for (const std::string& code : codes) {
        const auto map = parseMapCode(code);
        ASSERT_TRUE(map) << code;
        EXPECT_EQ(map->code(), code);
    }
}

TEST(ListingCode, Rejected) {
    auto replacedPlanet = [](const std::string& part) {
        return listing({planetPart("Sol", 32, 197, 1), part, planetPart("Antares", 768, 310, 2)});
    };
    std::vector<std::string> sixtyOne;
    for (int i = 0; i < 61; ++i)
        sixtyOne.push_back(planetPart(numbered(i), (i % 10) * 64, (i / 10) * 64, i < 2 ? i + 1 : 0));
    std::vector<std::string> seventeenFields = kThreePlanets;
    for (int i = 0; i < 17; ++i) seventeenFields.push_back("." + kField);
    // 80 parts after the prefix: 60 planets and 17 fields.
    std::vector<std::string> eightyParts(sixtyOne.begin(), sixtyOne.end() - 1);
    // With the flag, the difficulty and the map name in front, this makes 3 + 60 + 17 = 80 parts.
    for (int i = 0; i < 17; ++i) eightyParts.push_back("." + kField);

    // Numbers have one accepted spelling, which is why "-0", "007" and "+84" are refused. Seats
    // must run from 1 without a gap, with at least two taken, and planets may not follow a field.
    // "VA2." needs a field and "VA1." takes none. The field cases have an unknown kind, a core
    // radius of 81 in a radius of 80, zeros in the last three values, and a capital letter in the
    // id.
    const std::string codes[] = {
        replacedPlanet(".Lyra,-0,84,0,7,2"),
        replacedPlanet(".Lyra,007,84,0,7,2"),
        replacedPlanet(".Lyra,8193,84,0,7,2"),
        replacedPlanet(".Lyra,400,-8193,0,7,2"),
        replacedPlanet(".Lyra,400,+84,0,7,2"),
        replacedPlanet(".Lyra,400,84,7,7,2"),
        replacedPlanet(".Lyra,400,84,0,1000,2"),
        replacedPlanet(".Lyra,400,84,0,-1,2"),
        replacedPlanet(".Lyra,400,84,0,7,0"),
        replacedPlanet(".Lyra,400,84,0,7,8"),
        replacedPlanet(".Lyra,400,84,0,7"),
        replacedPlanet(".Lyra,400,84,0,7,2,1"),
        replacedPlanet(".Lyra,400,84,0,7,2,"),
        replacedPlanet(".~Lyra,400,84,0,7,2"),
        replacedPlanet(".Lyra~,400,84,0,7,2"),
        replacedPlanet(".Lyra!,400,84,0,7,2"),
        replacedPlanet(".Ly ra,400,84,0,7,2"),
        replacedPlanet(".Seventeen~Letters,400,84,0,7,2"),
        replacedPlanet(".,400,84,0,7,2"),
        replacedPlanet(".Lyra,95,197,0,7,2"),  // 63 units from Sol
        listing({planetPart("Sol", 32, 197, 1), planetPart("Lyra", 400, 84, 0), planetPart("Antares", 768, 310, 3)}),
        listing({planetPart("Sol", 32, 197, 1), planetPart("Lyra", 400, 84, 0), planetPart("Antares", 768, 310, 0)}),
        listing({planetPart("Sol", 32, 197, 2), planetPart("Lyra", 400, 84, 0), planetPart("Antares", 768, 310, 3)}),
        listing({kThreePlanets[0], kThreePlanets[2]}),
        listing(sixtyOne),
        listing(eightyParts, "VA2."),
        listing(seventeenFields, "VA2."),
        listing(kThreePlanets, "VA2."),                                           // no field
        listing(withParts(kThreePlanets, {"." + kField}), "VA1."),               // field read as a planet
        listing(withParts(kThreePlanets, {"." + kField, ".Late,900,900,0,7,2"}), "VA2."),
        listing(withParts(kThreePlanets, {".H,dust,Dust,lava,400,200,80,0,0,25"}), "VA2."),
        listing(withParts(kThreePlanets, {".H,dust,Dust,vortex,400,200,80,0,81,0"}), "VA2."),
        listing(withParts(kThreePlanets, {".H,dust,Dust,vortex,400,200,80,0,0,0"}), "VA2."),
        listing(withParts(kThreePlanets, {".H,Dust,Dust,vortex,400,200,80,0,0,5"}), "VA2."),
        listing(withParts(kThreePlanets, {"."})),
        "VA1.2.1.M" + kThreePlanets[0] + kThreePlanets[1] + kThreePlanets[2],
        "VA1.0.3.M" + kThreePlanets[0] + kThreePlanets[1] + kThreePlanets[2],
        "VA1.00.1.M" + kThreePlanets[0] + kThreePlanets[1] + kThreePlanets[2],
        "VA1.0.-1.M" + kThreePlanets[0] + kThreePlanets[1] + kThreePlanets[2],
        "VA1.0.1.~M" + kThreePlanets[0] + kThreePlanets[1] + kThreePlanets[2],
        "VA1.0.1.M~" + kThreePlanets[0] + kThreePlanets[1] + kThreePlanets[2],
        "VA1.0.1." + kThreePlanets[0] + kThreePlanets[1] + kThreePlanets[2],
        "VA1.0.1." + std::string(33, 'N') + kThreePlanets[0] + kThreePlanets[1] + kThreePlanets[2],
        "VA3.0.1.M" + kThreePlanets[0] + kThreePlanets[1] + kThreePlanets[2],
        "va1.0.1.M" + kThreePlanets[0] + kThreePlanets[1] + kThreePlanets[2],
        kExampleListing + " ",
        kExampleListing + "\n",
        "VA1.",
        "VA1",
        codeOfLength(3001),
    };
    for (const std::string& code : codes) EXPECT_FALSE(parseMapCode(code)) << code;
}

TEST(ListingCode, LengthLimitComesFirst) {
    // Long enough to be refused, yet every part would read.
    const std::string code = codeOfLength(3001);
    // This code and the next differ by one character inside a field's name, so the length limit is
    // what separates them.
    EXPECT_FALSE(parseMapCode(code));
    EXPECT_TRUE(parseMapCode(codeOfLength(3000)));
}

TEST(MapCode, GeneratedListingReadsAsTheSameGalaxy) {
    for (const char* settingsCode : {"VD1-12345-7-0-50-1-0-1", "VD1-777-60-5-0-5-1-2", "VD1-3-16-2-100-3-0-0"}) {
        const auto generated = parseMapCode(settingsCode);
        ASSERT_TRUE(generated);
        const auto stored = parseMapCode(generated->listingCode());
        ASSERT_TRUE(stored) << settingsCode;
        EXPECT_FALSE(stored->generated);
        // The listing must bring back the planets the settings produce. Density is not compared
        // below, because a listing does not carry it and reads as 50.
        EXPECT_EQ(stored->planets, generated->materializePlanets());
        EXPECT_EQ(stored->name, generated->name);
        EXPECT_EQ(stored->mode, generated->mode);
        EXPECT_EQ(stored->difficulty, generated->difficulty);
        EXPECT_EQ(stored->rivalCount, generated->rivalCount);
        EXPECT_EQ(stored->crownCount, generated->crownCount);
        EXPECT_EQ(stored->code(), generated->listingCode());
    }
}

}  // namespace
}  // namespace vandrel
