// The pilot key: the exact 32-byte rule, never replacing what is there, and one key for two
// instances created at the same moment.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "child_process.h"
#include "storage/pilot_profile.h"
#include "storage_fixture.h"

namespace vandrel {
namespace {

namespace fs = std::filesystem;
using test::StorageTest;

// Sixteen hex digits twice, 32 bytes in all; the invalid contents below are built as near misses
// of this value.
const std::string kKey = "0123456789abcdef0123456789abcdef";

bool isKey(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A file with the wrong content must read as no key whether or not creation is asked for, and must
// stay as it is.
TEST_F(StorageTest, KeyFileHoldsExactlyThirtyTwoLowercaseHexBytes) {
    // The NUL case splits its literal because "\0" followed directly by "12" would be read as the
    // octal escape \012. Its 16 + 1 + 15 bytes make exactly 32, so only the NUL itself can make it
    // invalid.
    const struct {
        std::string content;
        bool valid;
    } cases[] = {
        {kKey, true},
        {kKey + "\n", false},
        {kKey.substr(0, 31), false},
        {"0123456789ABCDEF0123456789abcdef", false},
        {"0123456789abcdef0123456789abcdeg", false},
        {std::string(32, ' '), false},
        {"", false},
        {kKey + kKey, false},
        {std::string("0123456789abcdef\0" "123456789abcdef", 32), false},
    };
    for (const auto& c : cases) {
        writeFile(data() / "pilot.key", c.content);
        EXPECT_EQ(PilotProfile::loadKey(false), c.valid ? kKey : "") << c.content;
        // Asking to create never replaces a file that is there.
        EXPECT_EQ(PilotProfile::loadKey(true), c.valid ? kKey : "") << c.content;
        // Read after both calls, so a rewrite by either one would show here.
        EXPECT_EQ(test::readText(data() / "pilot.key"), c.content);
    }
}

TEST_F(StorageTest, FolderInPlaceOfTheKeyReadsAsNoKey) {
    fs::create_directories(data() / "pilot.key");
    EXPECT_EQ(PilotProfile::loadKey(true), "");
    EXPECT_TRUE(fs::is_directory(data() / "pilot.key"));
}

TEST_F(StorageTest, KeyIsCreatedOnlyWhenAskedOwnerOnlyAndKept) {
    EXPECT_EQ(PilotProfile::loadKey(false), "");
    // SetUp names the data folder without making it, so this catches a plain lookup that creates
    // the folder as a side effect.
    EXPECT_FALSE(fs::exists(data()));
    const std::string key = PilotProfile::loadKey(true);
    EXPECT_TRUE(isKey(key)) << key;
    EXPECT_EQ(PilotProfile::loadKey(false), key);
    EXPECT_EQ(PilotProfile::loadKey(true), key);
    struct stat info {};
    ASSERT_EQ(::stat((data() / "pilot.key").c_str(), &info), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions, here read and write
    // for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The exact set also rules out a leftover temporary file.
    EXPECT_EQ(namesUnder(data()), std::set<std::string>{"pilot.key"});
}

TEST_F(StorageTest, UnavailableDataFolderGivesNoKeyAndCreatesNothing) {
    environment_.set("LOCALAPPDATA", std::nullopt);
    environment_.set("XDG_DATA_HOME", std::nullopt);
    environment_.set("HOME", std::nullopt);
    EXPECT_EQ(PilotProfile::loadKey(true), "");
    // A file where the data folder should be: nothing can be made inside it.
    environment_.set("LOCALAPPDATA", base_.string());
    writeFile(data(), "not a folder");
    EXPECT_EQ(PilotProfile::loadKey(true), "");
    EXPECT_EQ(test::readText(data()), "not a folder");
    // namesUnder puts "/" after folders, so the bare name shows that "Vandrel" is still a file.
    EXPECT_EQ(namesUnder(base_), std::set<std::string>{"Vandrel"});
}

TEST_F(StorageTest, TwoInstancesStartingTogetherGetTheSameKey) {
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Every round needs its own folder: in a reused one the key would already exist and there
        // would be no race to create it.
        const fs::path base = base_ / std::to_string(round);
        environment_.set("LOCALAPPDATA", base.string());
        std::unique_ptr<test::ChildProcess> racers[2];
        for (auto& racer : racers) {
            racer = std::make_unique<test::ChildProcess>(std::vector<std::string>{PILOT_KEY_PROBE});
            ASSERT_TRUE(racer->running());
        }
        // Both probes are held reading their input until it ends, so closing the two inputs back
        // to back lets them go at nearly the same moment.
        for (auto& racer : racers) racer->closeInput();
        std::string keys[2];
        for (int i = 0; i < 2; ++i) {
            keys[i] = racers[i]->readAll();
            EXPECT_EQ(racers[i]->wait(), 0);
        }
        // Checked before the comparison, since two empty outputs would also be equal.
        EXPECT_TRUE(isKey(keys[0])) << keys[0];
        EXPECT_EQ(keys[0], keys[1]);
        EXPECT_EQ(test::readText(base / "Vandrel" / "pilot.key"), keys[0]);
        EXPECT_EQ(namesUnder(base / "Vandrel"), std::set<std::string>{"pilot.key"});
    }
}

}  // namespace
}  // namespace vandrel
