// Temporary files a killed save left behind are removed once they are a minute old: at
// start-up and before each save into the same folder. Younger ones may be another instance's
// save in progress and stay, and so does every file that is not a temporary of ours.
#include <gtest/gtest.h>

#include <chrono>

#include "storage/data_folder.h"
#include "storage/saved_maps.h"
#include "storage_fixture.h"
#include "test_maps.h"

namespace vandrel {
namespace {

namespace fs = std::filesystem;
using test::StorageTest;

void age(const fs::path& path, std::chrono::seconds by) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - by);
}

struct Entry {
    std::string name;
    bool removed;
};

// Old entries of every kind, and which of them count as stale temporaries of ours.
const Entry kOldEntries[] = {
    {"VD1-12345-7-0-50-1-0-1.3141592653.tmp", true},
    {"VA1-1234567890123456789.7.tmp", true},
    {"1700000000000-123456.tmp", true},
    {"pilot.key.42.tmp", true},
    {"VD1-12345-7-0-50-1-0-1.vndmap", false},
    {"1700000000000-123456.vdr", false},
    {"notes.tmp", false},
    {".tmp", false},
    {"1.tmp", false},
    {"x.12345678901.tmp", false},  // more digits than a 32-bit number has
    {"x.12.tmp.bak", false},
};

TEST_F(StorageTest, OnlyOurTemporariesOlderThanAMinuteAreRemoved) {
    for (const Entry& entry : kOldEntries) {
        writeFile(maps() / entry.name, "bytes");
        age(maps() / entry.name, std::chrono::seconds(61));
    }
    writeFile(maps() / "VD1-1.55.tmp", "a save in progress");
    age(maps() / "VD1-1.55.tmp", std::chrono::seconds(50));
    fs::create_directories(maps() / "VD1-2.66.tmp");
    age(maps() / "VD1-2.66.tmp", std::chrono::seconds(600));
    fs::create_symlink(base_ / "elsewhere", maps() / "VD1-3.77.tmp");
    removeStaleTemporaries(maps());
    for (const Entry& entry : kOldEntries) EXPECT_EQ(fs::exists(maps() / entry.name), !entry.removed) << entry.name;
    EXPECT_TRUE(fs::exists(maps() / "VD1-1.55.tmp"));
    EXPECT_TRUE(fs::is_directory(maps() / "VD1-2.66.tmp"));
    EXPECT_TRUE(fs::is_symlink(maps() / "VD1-3.77.tmp"));
    removeStaleTemporaries(data() / "missing");  // nothing to do, no error
}

// (Replay saves: replay_file_test.cpp.)
TEST_F(StorageTest, MapSavesAndStartUpClearTheirFoldersOfStaleTemporaries) {
    const fs::path replays = data() / "replays";
    auto leaveStale = [&](const fs::path& folder) {
        const fs::path stale = folder / "1700000000000-99.tmp";
        writeFile(stale, "left by a killed save");
        age(stale, std::chrono::minutes(5));
        return stale;
    };
    const fs::path staleMap = leaveStale(maps());
    ASSERT_TRUE(saveMap(test::generatedMap(8)));
    EXPECT_FALSE(fs::exists(staleMap));

    const fs::path mapsLeft = leaveStale(maps()), replaysLeft = leaveStale(replays);
    removeStaleSaveTemporaries();
    EXPECT_FALSE(fs::exists(mapsLeft));
    EXPECT_FALSE(fs::exists(replaysLeft));
}

}  // namespace
}  // namespace vandrel
