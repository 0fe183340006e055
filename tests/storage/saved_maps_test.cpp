/*
 * Checks how maps are named, saved, read back and listed as files in the maps folder. Most tests
 * build a map from a seed, save it or write its code by hand, then compare the bytes, names and
 * listing that result. A file's name comes from the map, so saving again must find the same file,
 * while different content under that name must survive. Reading is strict about the bytes around
 * the code, and listing has to tell a missing folder, which is empty, from an unusable one, which
 * is a failure.
 */
#include "storage/saved_maps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "storage/data_folder.h"
#include "storage_fixture.h"
#include "test_maps.h"

namespace vandrel {
namespace {

namespace fs = std::filesystem;
using test::generatedMap;
using test::StorageTest;
using test::storedMap;

std::vector<std::string> codesOf(const std::vector<MapSpec>& maps) {
    std::vector<std::string> codes;
    for (const MapSpec& map : maps) codes.push_back(map.code());
    return codes;
}

// A valid listing code of exactly 3000 characters (the longest a code may be): 60 planets
// and 16 hazard fields whose names are lengthened one letter at a time until it fits.
std::string longestListingCode() {
    // With one-letter names the code has 1825 characters. The names can take 60 * 15 + 16 * 31 =
    // 1396 more letters, enough for the 1175 that are needed, so the loop below ends.
    std::vector<std::string> planetNames(60, "P"), fieldNames(16, "F");
    auto build = [&] {
        std::string code = "VA2.0.1.Longest";
        // The two numbers after the name follow a grid eight wide with steps of 100, so no two
        // planets share a pair: planet 9 gets -3900,-3900.
        for (int i = 0; i < 60; ++i)
            code += "." + planetNames[i] + "," + std::to_string(-4000 + 100 * (i % 8)) + "," +
                    std::to_string(-4000 + 100 * (i / 8)) + "," + (i < 2 ? std::to_string(i + 1) : "0") +
                    ",10,1";
        for (int i = 0; i < 16; ++i)
            code += ".H,f" + std::to_string(i) + "," + fieldNames[i] + ",asteroids,0,0,100,50,10,20";
        return code;
    };
    // A pass adds at most one letter, so the length cannot jump over 3000. Names already at their
    // limit of 16 or 32 are passed over while the others go on growing.
    for (size_t slot = 0; build().size() < 3000; ++slot) {
        // Slots run through all 76 names in turn, planets first: slot 59 is the last planet, slot
        // 60 the first field, and slot 76 is planet 0 again.
        std::string& name = slot % 76 < 60 ? planetNames[slot % 76] : fieldNames[slot % 76 - 60];
        if (name.size() < (slot % 76 < 60 ? 16u : 32u)) name += "a";
    }
    return build();
}

TEST(MapFileName, SettingsCodeOrListingKindAndHash) {
    MapSpec generated = generatedMap(77);
    EXPECT_EQ(mapFileName(generated), generated.code());
    EXPECT_EQ(mapFileName(generated).substr(0, 4), "VD1-");

    // 64-bit FNV-1a of the listing code, worked out independently of this program.
    auto stored = parseMapCode(
        "VA1.0.1.Sector~00000015.Sol,36,110,1,32,3.Lyra,427,231,0,7,2.Mira,247,306,0,9,3."
        "Vela,252,207,0,13,4.Corvus,54,257,0,9,3.Pavo,159,99,0,7,2.Antares,713,130,2,32,3");
    ASSERT_TRUE(stored.has_value());
    // A fixed number pins the hash itself; a changed hash would give the same map another file
    // name.
    EXPECT_EQ(mapFileName(*stored), "VA1-8266781504736717651");

    auto withFields = parseMapCode(longestListingCode());
    ASSERT_TRUE(withFields.has_value());
    EXPECT_EQ(mapFileName(*withFields).substr(0, 4), "VA2-");

    // The largest 64-bit value, 18446744073709551615, has 20 digits, hence the upper bound.
    const std::regex storedName(R"(VA[12]-[0-9]{1,20})");
    for (uint32_t seed : {1u, 2u, 3u, 4000000000u}) {
        EXPECT_TRUE(std::regex_match(mapFileName(storedMap(seed)), storedName));
        EXPECT_NE(mapFileName(storedMap(seed)), mapFileName(storedMap(seed + 1)));
    }
}

TEST_F(StorageTest, SavingTheSameMapTwiceKeepsOneFileNamedAfterIt) {
    for (const MapSpec& map : {generatedMap(3), storedMap(4)}) {
        SCOPED_TRACE(map.code());
        EXPECT_TRUE(saveMap(map));
        // The second save finds its own map already there and must count as a success.
        EXPECT_TRUE(saveMap(map));
        fs::path file = maps() / (mapFileName(map) + ".vndmap");
        EXPECT_EQ(test::readText(file), map.code() + "\n");
        EXPECT_TRUE(holdsSameMap(file, map));
    }
    // Compared as an exact set after both maps, so a duplicate or a leftover temporary file fails
    // the test.
    EXPECT_EQ(namesUnder(maps()),
              (std::set<std::string>{mapFileName(generatedMap(3)) + ".vndmap",
                                     mapFileName(storedMap(4)) + ".vndmap"}));
}

TEST_F(StorageTest, AnotherMapUnderTheSameNameIsNeverOverwritten) {
    MapSpec map = generatedMap(8);
    fs::path target = maps() / (mapFileName(map) + ".vndmap");
    const std::string other = generatedMap(9).code() + "\n";
    // Puts map 9 under the name that belongs to map 8, so the name matches and only the content
    // can tell them apart.
    writeFile(target, other);
    EXPECT_FALSE(saveMap(map));
    EXPECT_EQ(test::readText(target), other);
    EXPECT_FALSE(holdsSameMap(target, map));

    fs::remove(target);
    // A folder can hold the target name too; the save must fail and leave it standing.
    fs::create_directories(target);
    EXPECT_FALSE(saveMap(map));
    EXPECT_TRUE(fs::is_directory(target));
}

TEST_F(StorageTest, MapFileIsOneLineOfCodeWithinTheSizeLimit) {
    const std::string code = generatedMap(5).code();
    const std::string listing = storedMap(5, 40).code();
    const std::string longest = longestListingCode();
    // The size cases rest on this length: 3000 plus "\r\n" is the 3002 bytes that still read, and
    // one more letter makes 3003.
    ASSERT_EQ(longest.size(), 3000u);
    ASSERT_TRUE(parseMapCode(longest).has_value());
    struct Case {
        const char* what;
        std::string bytes;
        bool reads;
    };
    // At most one line ending, "\n" or "\r\n", may follow the code; whatever else stands before or
    // after it makes the file unreadable.
    const Case cases[] = {
        {"line feed", code + "\n", true},
        {"no line feed", code, true},
        {"carriage return and line feed", code + "\r\n", true},
        {"listing code", listing + "\r\n", true},
        {"trailing blank line", code + "\n\n", false},
        {"trailing blank line after CRLF", code + "\r\n\r\n", false},
        {"second line", code + "\n" + code + "\n", false},
        {"two carriage returns", code + "\r\r\n", false},
        {"leading space", " " + code + "\n", false},
        {"empty", "", false},
        {"only a line feed", "\n", false},
        {"3002 bytes", longest + "\r\n", true},
        {"3003 bytes on one line", longest + "a\r\n", false},
        {"damaged code", code.substr(0, code.size() - 1) + "x\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(maps() / "m.vndmap", c.bytes);
        auto map = readMapFile(maps() / "m.vndmap");
        ASSERT_EQ(map.has_value(), c.reads);
        if (map) {
            EXPECT_TRUE(map->code() == code || map->code() == listing || map->code() == longest);
        }
    }
    EXPECT_FALSE(readMapFile(maps() / "missing.vndmap").has_value());
    // The maps folder exists by now, so this covers a path that is a folder, unlike the missing
    // file above.
    EXPECT_FALSE(readMapFile(maps()).has_value());
}

TEST_F(StorageTest, LinkToAValidMapFileIsNotAMap) {
    // The link's target is a valid map file, so being a link is the only reason left to refuse it.
    writeFile(base_ / "elsewhere.vndmap", generatedMap(6).code() + "\n");
    fs::create_directories(maps());
    fs::create_symlink(base_ / "elsewhere.vndmap", maps() / "linked.vndmap");
    EXPECT_FALSE(readMapFile(maps() / "linked.vndmap").has_value());
    EXPECT_TRUE(listSavedMaps().value().empty());
}

TEST_F(StorageTest, NoMapsFolderIsAnEmptyListNotAFailure) {
    auto listed = listSavedMaps();
    ASSERT_TRUE(listed.has_value());
    EXPECT_TRUE(listed->empty());
    // Listing must not create the folder it looks for.
    EXPECT_FALSE(vandrel::exists(maps()));
}

TEST_F(StorageTest, ListingIsNewestFirstThenByCodeAndSkipsAnythingElse) {
    // Taken once, so that maps of equal age get exactly equal times and the order by code is
    // really put to the test.
    const auto now = fs::file_time_type::clock::now();
    struct Saved {
        MapSpec map;
        std::chrono::hours age;
    };
    const Saved saved[] = {
        {generatedMap(100), std::chrono::hours(5)}, {storedMap(101), std::chrono::hours(1)},
        {generatedMap(102), std::chrono::hours(3)}, {generatedMap(103), std::chrono::hours(3)},
        {storedMap(104), std::chrono::hours(3)},
    };
    for (const Saved& s : saved) {
        ASSERT_TRUE(saveMap(s.map));
        // Set after the save, which gives the new file a current time of its own.
        fs::last_write_time(maps() / (mapFileName(s.map) + ".vndmap"), now - s.age);
    }
    // Valid codes in files that are not saved maps, and a damaged one.
    const std::string valid = generatedMap(200).code() + "\n";
    // The content is valid in each of these, so only the name can keep them out: the ending must
    // be ".vndmap", in lower case and at the very end.
    for (const char* name : {"VD1-9.1234.tmp", "x.VNDMAP", "x.vndmap.bak", "x.vndma", "vndmap"})
        writeFile(maps() / name, valid);
    writeFile(maps() / "damaged.vndmap", "VD1-garbage\n");
    fs::create_directories(maps() / "folder.vndmap");

    // The three maps aged 3 hours tie and are expected in ascending order of code, between the one
    // aged 1 hour and the one aged 5.
    std::vector<std::string> sameAge = {saved[2].map.code(), saved[3].map.code(), saved[4].map.code()};
    std::sort(sameAge.begin(), sameAge.end());
    std::vector<std::string> expected = {saved[1].map.code()};
    expected.insert(expected.end(), sameAge.begin(), sameAge.end());
    expected.push_back(saved[0].map.code());
    EXPECT_EQ(codesOf(listSavedMaps().value()), expected);
}

TEST_F(StorageTest, UnavailableOrUnlistableMapsFolderFails) {
    // Something is there but cannot be listed, which must be told apart from a missing folder and
    // its empty list.
    writeFile(maps(), "a file where the folder belongs");
    EXPECT_FALSE(listSavedMaps().has_value());
    EXPECT_FALSE(saveMap(generatedMap(1)));

    environment_.set("LOCALAPPDATA", std::nullopt);
    environment_.set("XDG_DATA_HOME", std::nullopt);
    environment_.set("HOME", std::nullopt);
    EXPECT_FALSE(listSavedMaps().has_value());
    EXPECT_FALSE(saveMap(generatedMap(1)));
}

}  // namespace
}  // namespace vandrel
