// A FIFO, a socket or a link where the data folder's files belong: each reads as a missing or
// unreadable file, nothing waits on it, and nothing writes through it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "odd_files.h"
#include "storage/data_folder.h"
#include "storage/pilot_profile.h"
#include "storage/saved_maps.h"
#include "storage_fixture.h"
#include "test_maps.h"

namespace vandrel {
namespace {

namespace fs = std::filesystem;
using test::StorageTest;

const std::string kKey = "0123456789abcdef0123456789abcdef";

TEST_F(StorageTest, FifoOrSocketInPlaceOfTheKeyReadsAsNoKeyAndStays) {
    test::Watchdog watchdog;
    ASSERT_TRUE(test::makeFifo(data() / "pilot.key"));
    EXPECT_EQ(PilotProfile::loadKey(false), "");
    EXPECT_EQ(PilotProfile::loadKey(true), "");
    EXPECT_FALSE(PilotProfile::makeKeyOwnerOnly());
    EXPECT_EQ(fs::symlink_status(data() / "pilot.key").type(), fs::file_type::fifo);
    fs::remove(data() / "pilot.key");

    test::SocketFile socket(data() / "pilot.key");
    ASSERT_TRUE(socket.made());
    EXPECT_EQ(PilotProfile::loadKey(true), "");
    EXPECT_EQ(fs::symlink_status(data() / "pilot.key").type(), fs::file_type::socket);
}

TEST_F(StorageTest, LinkInPlaceOfTheKeyIsNotFollowed) {
    writeFile(base_ / "elsewhere", kKey);
    fs::create_directories(data());
    fs::create_symlink(base_ / "elsewhere", data() / "pilot.key");
    EXPECT_EQ(PilotProfile::loadKey(true), "");
    EXPECT_TRUE(fs::is_symlink(data() / "pilot.key"));
}

TEST_F(StorageTest, KeyOthersCanReadIsMadeOwnerOnly) {
    writeFile(data() / "pilot.key", kKey);
    ::chmod((data() / "pilot.key").c_str(), 0644);
    EXPECT_TRUE(PilotProfile::makeKeyOwnerOnly());
    struct stat info {};
    ASSERT_EQ(::stat((data() / "pilot.key").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(PilotProfile::loadKey(false), kKey);
    // Once private, or with no key at all, there is nothing to say.
    EXPECT_FALSE(PilotProfile::makeKeyOwnerOnly());
    fs::remove(data() / "pilot.key");
    EXPECT_FALSE(PilotProfile::makeKeyOwnerOnly());
}

TEST_F(StorageTest, FifoMarkerIsOffAndCannotBeTurnedOn) {
    test::Watchdog watchdog;
    ASSERT_TRUE(test::makeFifo(data() / "fleet-buttons"));
    EXPECT_FALSE(isRegularFile(data() / "fleet-buttons"));
    EXPECT_FALSE(touchFile(data() / "fleet-buttons"));
    writeFile(base_ / "elsewhere", "kept");
    fs::create_symlink(base_ / "elsewhere", data() / "fleet-bottom-bar");
    EXPECT_FALSE(touchFile(data() / "fleet-bottom-bar"));
}

TEST_F(StorageTest, FifoAmongSavedMapsIsLeftOutAndNeverWaitedOn) {
    test::Watchdog watchdog;
    const MapSpec saved = test::generatedMap(3);
    ASSERT_TRUE(saveMap(saved));
    const MapSpec blocked = test::generatedMap(4);
    ASSERT_TRUE(test::makeFifo(maps() / (mapFileName(blocked) + ".vndmap")));
    test::SocketFile socket(maps() / "socket.vndmap");
    ASSERT_TRUE(socket.made());
    const auto listed = listSavedMaps();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->front().code(), saved.code());
    EXPECT_FALSE(readMapFile(maps() / (mapFileName(blocked) + ".vndmap")));
    // Its name is taken by something that is not this map: it cannot be saved there.
    EXPECT_FALSE(saveMap(blocked));
}

}  // namespace
}  // namespace vandrel
