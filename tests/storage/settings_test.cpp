/*
 * Checks that play settings are kept as marker files in the data folder, where the presence of a
 * file carries the value. One table pairs each setting with its marker and the settings expected
 * when that marker stands alone, and the tests walk it through saving, loading and clearing. Each
 * pass must leave the folder without markers, because the next one compares the complete settings
 * and names.
 */
#include "storage/settings.h"

#include <gtest/gtest.h>

#include "storage/data_folder.h"
#include "storage_fixture.h"

namespace vandrel {
namespace {

namespace fs = std::filesystem;
using test::StorageTest;

// A field added to PlaySettings has to be added here too, or these tests will not notice its
// value.
bool operator==(const PlaySettings& a, const PlaySettings& b) {
    return a.fleetPresetButtons == b.fleetPresetButtons && a.fleetFloating == b.fleetFloating &&
           a.hidePathBehindShips == b.hidePathBehindShips;
}

struct MarkerCase {
    Setting setting;
    const char* marker;
    PlaySettings whenPresent;
};
// The bottom bar works the other way round: its marker turns fleetFloating, true by default, to
// false.
const MarkerCase markerCases[] = {
    {Setting::FleetButtons, "fleet-buttons", {true, true, false}},
    {Setting::FleetBottomBar, "fleet-bottom-bar", {false, false, false}},
    {Setting::HidePathBehind, "fleet-hide-path-behind", {false, true, true}},
};

TEST_F(StorageTest, FreshFolderGivesSliderFloatingAndPathsShown) {
    EXPECT_TRUE(loadSettings() == (PlaySettings{false, true, false}));
    EXPECT_FALSE(vandrel::exists(data()));
}

TEST_F(StorageTest, EachSettingIsItsOwnEmptyMarker) {
    for (const MarkerCase& c : markerCases) {
        SCOPED_TRACE(c.marker);
        EXPECT_TRUE(saveSetting(c.setting, true));
        EXPECT_TRUE(loadSettings() == c.whenPresent);
        EXPECT_EQ(namesUnder(data()), std::set<std::string>{c.marker});
        EXPECT_EQ(fs::file_size(data() / c.marker), 0u);
        // Saving a value that already holds must succeed as well, here for on and at the end of
        // the pass for off.
        EXPECT_TRUE(saveSetting(c.setting, true));
        EXPECT_TRUE(saveSetting(c.setting, false));
        EXPECT_TRUE(loadSettings() == PlaySettings{});
        EXPECT_TRUE(namesUnder(data()).empty());
        EXPECT_TRUE(saveSetting(c.setting, false));
    }
}

TEST_F(StorageTest, MarkerThatIsAFolderOrALinkReadsAsOff) {
    // An empty regular file, just like a real marker, so only the link in front of it can make the
    // setting read as off.
    writeFile(base_ / "elsewhere", "");
    for (const MarkerCase& c : markerCases) {
        SCOPED_TRACE(c.marker);
        fs::create_directories(data() / c.marker);
        EXPECT_TRUE(loadSettings() == PlaySettings{});
        EXPECT_FALSE(saveSetting(c.setting, true));
        EXPECT_FALSE(saveSetting(c.setting, false));
        EXPECT_TRUE(fs::is_directory(data() / c.marker));
        fs::remove(data() / c.marker);

        fs::create_symlink(base_ / "elsewhere", data() / c.marker);
        EXPECT_TRUE(loadSettings() == PlaySettings{});
        fs::remove(data() / c.marker);
    }
}

TEST_F(StorageTest, UnavailableFolderGivesDefaultsAndRefusesEverySave) {
    environment_.set("LOCALAPPDATA", std::nullopt);
    environment_.set("XDG_DATA_HOME", std::nullopt);
    environment_.set("HOME", std::nullopt);
    EXPECT_TRUE(loadSettings() == PlaySettings{});
    for (const MarkerCase& c : markerCases) {
        EXPECT_FALSE(saveSetting(c.setting, true)) << c.marker;
        // Turning a setting off is refused too, although there is no marker to remove.
        EXPECT_FALSE(saveSetting(c.setting, false)) << c.marker;
    }
}

}  // namespace
}  // namespace vandrel
