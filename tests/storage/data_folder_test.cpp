/*
 * Checks the file helpers of the data folder against real files below the fixture's base_
 * directory. DataFolder::path() turns the environment into a location, and the other helpers
 * create, replace, list or remove what is found there. Failures are expected as false or an empty
 * optional, and createFileOnce() is judged by reading the file back. Several tests compare the
 * complete list of names in a folder, so that a leftover temporary file or a damaged neighbour
 * shows up as well.
 */
#include "storage/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <regex>

#include "storage_fixture.h"

namespace vandrel {
namespace {

namespace fs = std::filesystem;
using test::StorageTest;

TEST_F(StorageTest, PathIsInsideVandrelAndFollowsTheEnvironmentOnEveryCall) {
    EXPECT_EQ(DataFolder::path("maps"), base_ / "Vandrel" / "maps");
    // Changing the variable between two calls shows that the location is not remembered from the
    // first one.
    environment_.set("LOCALAPPDATA", (base_ / "other").string());
    EXPECT_EQ(DataFolder::path("pilot.key"), base_ / "other" / "Vandrel" / "pilot.key");
}

TEST_F(StorageTest, UnavailableDataFolderCreatesNothingAnywhere) {
    environment_.set("LOCALAPPDATA", std::nullopt);
    environment_.set("XDG_DATA_HOME", std::nullopt);
    environment_.set("HOME", std::nullopt);
    fs::path working = base_ / "working";
    fs::create_directories(working);
    fs::path before = fs::current_path();
    // An empty or relative path would resolve against the current directory, so the test moves
    // into an empty folder where any stray file would be noticed.
    fs::current_path(working);

    fs::path maps = DataFolder::path("maps");
    EXPECT_TRUE(maps.empty());
    EXPECT_FALSE(touchFile(maps));
    EXPECT_FALSE(removeFile(maps));
    EXPECT_FALSE(replaceFileAtomically(maps, "x"));
    // There is no result to check here. The listing of the working folder at the end shows whether
    // a file was written.
    createFileOnce(DataFolder::path("pilot.key"), "x");
    EXPECT_FALSE(listFolder(maps).has_value());
    EXPECT_FALSE(isRegularFile(maps));
    EXPECT_FALSE(vandrel::exists(maps));

    // The current directory belongs to the whole process, so it is restored for later tests. The
    // checks above are EXPECT, not ASSERT, so a failed one still reaches this line.
    fs::current_path(before);
    EXPECT_TRUE(namesUnder(working).empty());
}

TEST_F(StorageTest, TouchCreatesParentsAndKeepsWhatIsThere) {
    fs::path marker = data() / "campaign-records-1-0" / "3.best";
    EXPECT_TRUE(touchFile(marker));
    EXPECT_TRUE(isRegularFile(marker));
    EXPECT_EQ(fs::file_size(marker), 0u);

    // Touching an existing file must not truncate it.
    writeFile(data() / "fleet-buttons", "kept");
    EXPECT_TRUE(touchFile(data() / "fleet-buttons"));
    EXPECT_EQ(test::readText(data() / "fleet-buttons"), "kept");

    fs::create_directories(data() / "a-folder");
    EXPECT_FALSE(touchFile(data() / "a-folder"));
}

TEST_F(StorageTest, CreateFoldersMakesEveryMissingLevelAndRefusesAFileInTheWay) {
    EXPECT_TRUE(createFolders(data() / "a" / "b" / "c"));
    EXPECT_TRUE(fs::is_directory(data() / "a" / "b" / "c"));
    EXPECT_TRUE(createFolders(data() / "a" / "b"));
    writeFile(data() / "f", "a file");
    EXPECT_FALSE(createFolders(data() / "f"));
    // A file in the middle of the path blocks the levels below it just as one at the end does, and
    // it keeps its content.
    EXPECT_FALSE(createFolders(data() / "f" / "g"));
    EXPECT_FALSE(createFolders({}));
    EXPECT_EQ(test::readText(data() / "f"), "a file");
}

TEST_F(StorageTest, RemoveTakesFilesAndCountsAbsentOnesAsDone) {
    writeFile(data() / "fleet-buttons", "");
    EXPECT_TRUE(removeFile(data() / "fleet-buttons"));
    EXPECT_FALSE(vandrel::exists(data() / "fleet-buttons"));
    // Removal is about the result: a file that is already gone counts as success, even when its
    // parent folder does not exist either.
    EXPECT_TRUE(removeFile(data() / "fleet-buttons"));
    EXPECT_TRUE(removeFile(base_ / "no-such-folder" / "marker"));

    // Turning a marker off never deletes a folder that happens to have its name.
    fs::create_directories(data() / "fleet-bottom-bar");
    EXPECT_FALSE(removeFile(data() / "fleet-bottom-bar"));
    EXPECT_TRUE(fs::is_directory(data() / "fleet-bottom-bar"));
}

TEST_F(StorageTest, RegularFileAndExistenceNeverFollowLinks) {
    writeFile(data() / "file", "x");
    fs::create_directories(data() / "folder");
    fs::create_symlink(data() / "file", data() / "link-to-file");
    fs::create_symlink(data() / "folder", data() / "link-to-folder");
    fs::create_symlink(data() / "missing", data() / "dangling-link");
    struct Case {
        const char* name;
        bool regular, present;
    };
    // Both questions are about the entry itself, not about what a link points to. A link to a file
    // is therefore present but not regular, and a dangling link is still present. A path that runs
    // through a file counts as absent.
    const Case cases[] = {
        {"file", true, true},           {"folder", false, true},
        {"link-to-file", false, true},  {"link-to-folder", false, true},
        {"dangling-link", false, true}, {"missing", false, false},
        {"file/below-a-file", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isRegularFile(data() / c.name), c.regular);
        EXPECT_EQ(vandrel::exists(data() / c.name), c.present);
    }
}

TEST_F(StorageTest, TemporarySiblingIsNamedAfterItsFile) {
    // Up to ten digits leave room for any unsigned 32-bit number, whose largest value is
    // 4294967295.
    const std::regex pattern(R"(pilot\.key\.[0-9]{1,10}\.tmp)");
    fs::path first = temporarySibling(data() / "pilot.key", "pilot.key");
    fs::path second = temporarySibling(data() / "pilot.key", "pilot.key");
    // The temporary file has to be in the same folder as its target, because a rename is atomic
    // only within one file system.
    EXPECT_EQ(first.parent_path(), data());
    EXPECT_TRUE(std::regex_match(first.filename().string(), pattern)) << first;
    EXPECT_NE(first, second);
    // The second argument replaces the file's own name as the stem, so the map extension does not
    // appear in the temporary name.
    EXPECT_TRUE(std::regex_match(temporarySibling(maps() / "VD1-1.vndmap", "VD1-1").filename().string(),
                                 std::regex(R"(VD1-1\.[0-9]+\.tmp)")));
}

TEST_F(StorageTest, ReplaceWritesOrReplacesTheWholeFileAndLeavesNoTemporary) {
    fs::path file = maps() / "VD1-1.vndmap";
    EXPECT_TRUE(replaceFileAtomically(file, "first\n", "VD1-1"));
    EXPECT_EQ(test::readText(file), "first\n");
    EXPECT_TRUE(replaceFileAtomically(file, "second, longer\n", "VD1-1"));
    EXPECT_EQ(test::readText(file), "second, longer\n");
    // The "replays" folder does not exist yet and is created on the way. Empty content is valid
    // and still produces a file.
    EXPECT_TRUE(replaceFileAtomically(data() / "replays" / "r.vdr", ""));
    EXPECT_EQ(namesUnder(data()), (std::set<std::string>{"maps/", "maps/VD1-1.vndmap", "replays/",
                                                         "replays/r.vdr"}));
}

TEST_F(StorageTest, ReplaceFailsCleanlyOntoAFolderOrBelowAFile) {
    // The folder is not empty, so a rename cannot replace it and its content must survive.
    fs::create_directories(maps() / "VD1-2.vndmap" / "inside");
    writeFile(data() / "replays", "a file where a folder belongs");
    EXPECT_FALSE(replaceFileAtomically(maps() / "VD1-2.vndmap", "x\n", "VD1-2"));
    EXPECT_FALSE(replaceFileAtomically(data() / "replays" / "r.vdr", "x"));
    // Both obstacles are still in place, and no temporary file is left from either attempt.
    EXPECT_EQ(namesUnder(data()),
              (std::set<std::string>{"maps/", "maps/VD1-2.vndmap/", "maps/VD1-2.vndmap/inside/", "replays"}));
}

TEST_F(StorageTest, CreateOnceWritesAnOwnerOnlyFileAndNeverOverwrites) {
    fs::path key = data() / "pilot.key";
    createFileOnce(key, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(test::readText(key), "0123456789abcdef0123456789abcdef");
    struct stat info {};
    ASSERT_EQ(::stat(key.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A single link means that no second name, such as that of a temporary file, still refers to
    // the key.
    EXPECT_EQ(info.st_nlink, 1u);

    // The different content makes an overwrite visible. The existing key has to win.
    createFileOnce(key, "ffffffffffffffffffffffffffffffff");
    EXPECT_EQ(test::readText(key), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(namesUnder(data()), std::set<std::string>{"pilot.key"});
}

TEST_F(StorageTest, ListingGivesEveryEntryWithItsOwnAttributes) {
    writeFile(maps() / "a.vndmap", "x");
    fs::create_directories(maps() / "sub");
    fs::create_symlink(maps() / "a.vndmap", maps() / "link.vndmap");
    // A time 30 hours back cannot be confused with the moment the file was created, so the listing
    // must report the stored time.
    const auto written = fs::file_time_type::clock::now() - std::chrono::hours(30);
    fs::last_write_time(maps() / "a.vndmap", written);

    auto listing = listFolder(maps());
    ASSERT_TRUE(listing.has_value());
    // A folder is listed in no particular order, so the entries are looked up by name.
    std::map<std::string, FolderEntry> byName;
    for (const FolderEntry& entry : *listing) byName[entry.path.filename().string()] = entry;
    ASSERT_EQ(byName.size(), 3u);
    EXPECT_EQ(byName["a.vndmap"].path, maps() / "a.vndmap");
    EXPECT_TRUE(byName["a.vndmap"].regularFile);
    EXPECT_EQ(byName["a.vndmap"].lastWrite, written);
    EXPECT_TRUE(byName["sub"].folder);
    EXPECT_FALSE(byName["sub"].regularFile);
    // The link points to a regular file but is reported as neither file nor folder.
    EXPECT_FALSE(byName["link.vndmap"].regularFile);
    EXPECT_FALSE(byName["link.vndmap"].folder);

    EXPECT_FALSE(listFolder(data() / "missing").has_value());
    EXPECT_FALSE(listFolder(maps() / "a.vndmap").has_value());
    // An empty folder gives an empty list, which differs from the missing value for a path that is
    // absent or not a folder.
    EXPECT_TRUE(listFolder(maps() / "sub").value().empty());
}

}  // namespace
}  // namespace vandrel
