// A test whose data folder is "Vandrel" inside a fresh temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "environment.h"
#include "test_folder.h"

namespace vandrel::test {

// Gives each test its own base folder and points LOCALAPPDATA at it before the test body runs. The
// data folder itself is not created, so tests can check what the code under test makes.
class StorageTest : public testing::Test {
protected:
    void SetUp() override {
        base_ = freshTestFolder("vandrel-storage");
        environment_.set("LOCALAPPDATA", base_.string());
    }
    void TearDown() override {
        std::error_code ignored;
        // A test may have taken away write permission, which would stop the removal below. Errors
        // are ignored because the data folder may not exist.
        std::filesystem::permissions(data(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(base_, ignored);
    }

    std::filesystem::path data() const { return base_ / "Vandrel"; }
    std::filesystem::path maps() const { return data() / "maps"; }

    static void writeFile(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the caller goes on.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Every name under the folder, with a "/" after folders, relative to it.
    static std::set<std::string> namesUnder(const std::filesystem::path& folder) {
        std::set<std::string> names;
        std::error_code error;
        // A missing folder sets the error and gives an empty set instead of throwing.
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            std::string name = std::filesystem::relative(it->path(), folder).string();
            // is_directory follows links, so the second check keeps a link to a folder from
            // getting a "/".
            names.insert(it->is_directory() && !it->is_symlink() ? name + "/" : name);
        }
        return names;
    }

    std::filesystem::path base_;
    ScopedEnvironment environment_;
};

}  // namespace vandrel::test
