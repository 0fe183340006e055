// Two processes creating the same file at the same moment agree on its content.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>

#include "child_process.h"
#include "storage_fixture.h"

namespace vandrel {
namespace {

namespace fs = std::filesystem;
using test::StorageTest;

TEST_F(StorageTest, TwoProcessesCreatingAtOnceEndWithOneOwnerOnlyFile) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A fresh folder each round, so both also race to create it.
        fs::path key = base_ / std::to_string(round) / "Vandrel" / "pilot.key";
        std::unique_ptr<test::ChildProcess> racers[2];
        for (auto& racer : racers) {
            racer = std::make_unique<test::ChildProcess>(
                std::vector<std::string>{STORAGE_PROBE, "create-once", key.string()});
            ASSERT_TRUE(racer->running());
        }
        for (auto& racer : racers) racer->closeInput();
        std::string held[2];
        for (int i = 0; i < 2; ++i) {
            held[i] = racers[i]->readAll();
            EXPECT_EQ(racers[i]->wait(), 0);
        }
        EXPECT_EQ(held[0].size(), 32u);
        EXPECT_EQ(held[0], held[1]);
        EXPECT_EQ(test::readText(key), held[0]);
        struct stat info {};
        ASSERT_EQ(::stat(key.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(namesUnder(key.parent_path()), std::set<std::string>{"pilot.key"});
    }
}

}  // namespace
}  // namespace vandrel
