// A writer killed at any moment leaves every saved map and marker whole.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <random>
#include <vector>

#include "child_process.h"
#include "storage/data_folder.h"
#include "storage/saved_maps.h"
#include "storage_fixture.h"
#include "test_maps.h"

namespace vandrel {
namespace {

namespace fs = std::filesystem;
using test::StorageTest;

// What a reader may find after any crash: whole files of known maps, whole markers.
void expectOnlyWholeFiles(const fs::path& data, const std::map<std::string, std::string>& codeOfFile) {
    size_t mapFiles = 0;
    // A writer killed before its first map leaves no "maps" folder yet.
    const fs::path folder = data / "maps";
    const auto entries = fs::exists(folder) ? fs::directory_iterator(folder) : fs::directory_iterator();
    for (const auto& entry : entries) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".vndmap") {
            EXPECT_EQ(entry.path().extension(), ".tmp") << name;
            continue;
        }
        ++mapFiles;
        auto known = codeOfFile.find(name);
        ASSERT_NE(known, codeOfFile.end()) << name;
        EXPECT_EQ(test::readText(entry.path()), known->second + "\n") << name;
        auto map = readMapFile(entry.path());
        ASSERT_TRUE(map.has_value()) << name;
        EXPECT_EQ(map->code(), known->second);
    }
    auto listed = listSavedMaps();
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(listed->size(), mapFiles);
    for (const char* marker : {"fleet-buttons", "fleet-bottom-bar", "fleet-hide-path-behind"}) {
        fs::path path = data / marker;
        EXPECT_TRUE(!vandrel::exists(path) || (isRegularFile(path) && fs::file_size(path) == 0)) << marker;
    }
}

std::vector<fs::path> temporariesIn(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".tmp") found.push_back(entry.path());
    return found;
}

TEST_F(StorageTest, KilledWriterLeavesOnlyWholeMapsAndMarkers) {
    std::map<std::string, std::string> codeOfFile;
    for (const MapSpec& map : test::writerMaps()) codeOfFile[mapFileName(map) + ".vndmap"] = map.code();

    std::mt19937 rng(std::random_device{}());
    bool sawMaps = false;
    for (int round = 0; round < 300 && !HasFatalFailure(); ++round) {
        test::ChildProcess writer({STORAGE_PROBE, "writer"});
        ASSERT_TRUE(writer.running());
        // Let it finish a random number of steps; it keeps writing while the kill is sent.
        size_t steps = 1 + rng() % 4;
        ASSERT_EQ(writer.read(steps).size(), steps) << "the writer stopped on its own";
        writer.killNow();
        writer.wait();
        SCOPED_TRACE("round " + std::to_string(round));
        expectOnlyWholeFiles(data(), codeOfFile);
        if (vandrel::exists(maps())) sawMaps = sawMaps || !listSavedMaps().value().empty();
    }
    EXPECT_TRUE(sawMaps) << "the writer never left a saved map";

    // The next start, a minute later, finds the kills' temporaries stale and removes them.
    const std::vector<fs::path> temporaries = temporariesIn(maps());
    std::cout << temporaries.size() << " temporary files left by 300 kills\n";
    for (const fs::path& temporary : temporaries)
        fs::last_write_time(temporary, fs::file_time_type::clock::now() - std::chrono::seconds(61));
    removeStaleSaveTemporaries();
    EXPECT_TRUE(temporariesIn(maps()).empty());
    expectOnlyWholeFiles(data(), codeOfFile);
}

}  // namespace
}  // namespace vandrel
