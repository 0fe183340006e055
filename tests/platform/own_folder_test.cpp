/*
 * Checks that ownFolder returns an absolute path to the folder that holds the test program,
 * platform_test.
 */
#include "platform/own_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vandrel {
namespace {

TEST(OwnFolder, IsTheFolderHoldingTheRunningProgram) {
    std::filesystem::path folder = ownFolder();
    ASSERT_TRUE(folder.is_absolute());
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "platform_test"));
}

}  // namespace
}  // namespace vandrel
