/*
 * Clicks through the options panel and checks what each click changes in the settings, the match,
 * the views and the data folder. OptionsScreen bundles the state that clickOptions works on, and
 * two small structs point LOCALAPPDATA either at a usable folder or at a place where nothing can
 * be stored. Each test sets up the folder first, then clicks the middle of a button's rectangle
 * and reads the outcome from the bundled state or from disk. A change has to apply at once even
 * when storing it fails.
 */
#include "menus/options_panel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "environment.h"
#include "menus/setting_changes.h"
#include "storage/saved_maps.h"
#include "test_folder.h"

namespace vandrel {
namespace {

Vector2 centre(Rectangle r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// The presets are 25, 50 and 100. 37.5 lies 12.5 from both 25 and 50 and goes to 25; 75 lies 25
// from both 50 and 100 and goes to 50, while 80 is nearer to 100. Shares outside the range end at
// the nearest end, as 130 does at 100.
TEST(PresetSnap, NearestPresetWithTheSmallerOneOnATie) {
    const std::pair<double, double> cases[] = {
        {37.5, 25}, {75, 50}, {80, 100}, {0, 25}, {30, 25}, {40, 50}, {50, 50}, {74.9, 50}, {100, 100}, {130, 100},
    };
    for (auto [percent, preset] : cases) EXPECT_EQ(nearestPresetPercent(percent), preset) << percent;
}

// Everything a click on the panel changes, over a match being played.
struct OptionsScreen {
    PlaySettings settings;
    Match match = makeBackgroundMatch();
    PlayView playView;
    GalaxyView view;
    MenusUi menus;
    AppScreen appScreen = AppScreen::Playing;

    OptionsScreen() {
        // A background match cannot be resumed and gets no save row; this flag makes it count as a
        // match being played.
        match.canResume = true;
        // The view takes its layout from the settings before the reset, so that both start out
        // agreeing on the floating control.
        view.floating = settings.fleetFloating;
        view.reset(match.state.planets, match.state.fields);
    }
    bool open = true;  // the panel, until a click closes it
    void click(Rectangle r) {
        // The braces hand over this screen's own members, so what a click changes can be read from
        // them afterwards. A true result means that the click closed the panel.
        if (clickOptions({settings, match, playView, view, menus, appScreen}, centre(r))) open = false;
    }
};

// The data folder's place is taken by a file: nothing can be stored.
struct UnavailableDataFolder {
    test::ScopedEnvironment environment;
    UnavailableDataFolder() {
        // LOCALAPPDATA names a regular file, and no folder can be created below a file, so each
        // attempt to store fails.
        std::filesystem::path folder = test::freshTestFolder("options");
        std::ofstream(folder / "not-a-folder") << "x";
        environment.set("LOCALAPPDATA", (folder / "not-a-folder").string());
    }
};

TEST(Options, EveryChangeAppliesAndShowsTheMessageWhenItCannotBeStored) {
    UnavailableDataFolder unavailable;
    OptionsScreen screen;
    // Halfway between two presets, so switching to the buttons has to move the share, here down to
    // 25.
    screen.playView.fleetPercent = 37.5;
    screen.click(options_panel::presetChoice);
    EXPECT_TRUE(screen.settings.fleetPresetButtons);
    EXPECT_EQ(screen.playView.fleetPercent, 25);
    EXPECT_TRUE(screen.menus.settingSaveFailed);

    // No preset, so a snap would show: the nearest one is 100.
    screen.playView.fleetPercent = 80;
    screen.click(options_panel::sliderChoice);
    EXPECT_FALSE(screen.settings.fleetPresetButtons);
    EXPECT_EQ(screen.playView.fleetPercent, 80);  // the slider keeps the share where it was

    const float fitFloating = screen.view.fitZoom;
    screen.click(options_panel::bottomBarChoice);
    EXPECT_FALSE(screen.settings.fleetFloating);
    EXPECT_FALSE(screen.view.floating);
    EXPECT_EQ(screen.view.regionHeight(), galaxyRegionHeight(false));
    EXPECT_LE(screen.view.fitZoom, fitFloating);  // the bottom bar leaves less room

    screen.click(options_panel::hidePathRow);
    EXPECT_TRUE(screen.settings.hidePathBehindShips);
    EXPECT_TRUE(screen.menus.settingSaveFailed);
    EXPECT_TRUE(screen.open);
}

// A data folder of this test's own.
struct TestDataFolder {
    test::ScopedEnvironment environment;
    std::filesystem::path root = test::freshTestFolder("options");
    TestDataFolder() { environment.set("LOCALAPPDATA", root.string()); }
    // Asks for a regular file, so a folder that has taken a marker's name does not count as a
    // stored setting.
    bool has(const char* name) const { return std::filesystem::is_regular_file(root / "Vandrel" / name); }
};

// Each setting is a marker file whose presence means the choice that is not the default: preset
// buttons, bottom bar, hidden path. Going back to the default must remove the file, which the
// second half checks.
TEST(Options, ChangesAreStoredAsMarkersAndReadBack) {
    TestDataFolder folder;
    OptionsScreen screen;
    screen.playView.fleetPercent = 75;
    screen.click(options_panel::presetChoice);
    EXPECT_EQ(screen.playView.fleetPercent, 50);
    EXPECT_TRUE(folder.has("fleet-buttons"));
    screen.click(options_panel::bottomBarChoice);
    screen.click(options_panel::hidePathRow);
    EXPECT_TRUE(folder.has("fleet-bottom-bar"));
    EXPECT_TRUE(folder.has("fleet-hide-path-behind"));
    EXPECT_FALSE(screen.menus.settingSaveFailed);
    // Read afresh from the folder, so this compares what was stored and not what the screen holds
    // in memory.
    const PlaySettings read = loadSettings();
    EXPECT_TRUE(read.fleetPresetButtons);
    EXPECT_FALSE(read.fleetFloating);
    EXPECT_TRUE(read.hidePathBehindShips);

    // "Slider" again: the share stays where it is and the marker goes.
    screen.playView.fleetPercent = 37.5;
    screen.click(options_panel::sliderChoice);
    EXPECT_EQ(screen.playView.fleetPercent, 37.5);
    EXPECT_FALSE(folder.has("fleet-buttons"));
    screen.click(options_panel::floatingChoice);
    screen.click(options_panel::hidePathRow);
    EXPECT_FALSE(folder.has("fleet-bottom-bar"));
    EXPECT_FALSE(folder.has("fleet-hide-path-behind"));
    EXPECT_TRUE(screen.view.floating);
}

TEST(Options, TheMessageStaysUntilAChangeIsStored) {
    TestDataFolder folder;
    OptionsScreen screen;
    // The inner folder keeps "fleet-buttons" from being empty, so a plain remove cannot clear it
    // out of the way either.
    std::filesystem::create_directories(folder.root / "Vandrel" / "fleet-buttons" / "inside");
    screen.click(options_panel::presetChoice);  // a folder where the marker goes: not stored
    EXPECT_TRUE(screen.settings.fleetPresetButtons);
    EXPECT_TRUE(screen.menus.settingSaveFailed);
    // This marker has a free place. Storing it clears the message, although the earlier change is
    // still not on disk.
    screen.click(options_panel::hidePathRow);
    EXPECT_FALSE(screen.menus.settingSaveFailed);
}

TEST(Options, ARetriedSaveThatWorksShowsSaved) {
    test::ScopedEnvironment environment;
    const std::filesystem::path root = test::freshTestFolder("options");
    std::ofstream(root / "Vandrel") << "x";  // a file where the data folder goes
    environment.set("LOCALAPPDATA", root.string());
    OptionsScreen screen;
    screen.click(options_panel::saveMapButton);
    // A mapSaveState of 2 means that the save failed and 1 that the map is stored. Only the state
    // 1 disables the button, so the second click below gets through.
    EXPECT_EQ(screen.match.mapSaveState, 2);
    std::filesystem::remove(root / "Vandrel");
    screen.click(options_panel::saveMapButton);
    EXPECT_EQ(screen.match.mapSaveState, 1);
    const auto maps = listSavedMaps();
    ASSERT_TRUE(maps.has_value());
    ASSERT_EQ(maps->size(), 1u);
    EXPECT_EQ(maps->front().code(), screen.match.map->code());
}

TEST(Options, TheSaveRowOnlyForAMatchFromAMap) {
    struct Case {
        const char* what;
        void (*change)(OptionsScreen&);
        bool saveRow;
    };
    // The first case is the untouched screen; each of the others spoils one condition, and that
    // alone must take the save row away.
    const Case cases[] = {
        {"a custom match", [](OptionsScreen&) {}, true},
        {"the background match", [](OptionsScreen& s) { s.match.canResume = false; }, false},
        {"on the main menu", [](OptionsScreen& s) { s.appScreen = AppScreen::MainMenu; }, false},
        {"a campaign level", [](OptionsScreen& s) { s.match.isCampaign = true; }, false},
        {"an online match", [](OptionsScreen& s) { s.match.pendingState = s.match.state; }, false},
        {"no map", [](OptionsScreen& s) { s.match.map.reset(); }, false},
    };
    for (const Case& c : cases) {
        OptionsScreen screen;
        c.change(screen);
        EXPECT_EQ(mapCanBeSaved(screen.match, screen.appScreen), c.saveRow) << c.what;
        // "Done" is where the row puts it; without the row the other rectangle does nothing.
        if (!c.saveRow) {
            // A click where "Done" would be beside the row must miss when there is no row, or the
            // panel would react to a button that is not drawn.
            screen.click(options_panel::doneBeside);
            EXPECT_TRUE(screen.open) << c.what;
        }
        screen.click(c.saveRow ? options_panel::doneBeside : options_panel::doneAlone);
        // "Done" shares its line with the map buttons, so this also makes sure that the click did
        // not land on sharing.
        EXPECT_FALSE(screen.menus.mapToShare) << c.what;
        EXPECT_FALSE(screen.open) << c.what;
    }
}

TEST(Options, AFailedSaveOffersARetryAndSharingHandsTheMapOn) {
    UnavailableDataFolder unavailable;
    OptionsScreen screen;
    screen.click(options_panel::saveMapButton);
    EXPECT_EQ(screen.match.mapSaveState, 2);
    // Set by hand because nothing can be stored here. If the button still worked, the click would
    // fail to save and turn the state back to 2.
    screen.match.mapSaveState = 1;  // saved: the button is disabled
    screen.click(options_panel::saveMapButton);
    EXPECT_EQ(screen.match.mapSaveState, 1);
    screen.click(options_panel::shareMapButton);
    EXPECT_FALSE(screen.open);
    EXPECT_EQ(screen.menus.mapToShare, screen.match.map);
}

}  // namespace
}  // namespace vandrel
