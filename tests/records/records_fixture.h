// A data folder of the test's own, and helpers to lay out and read its records files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "environment.h"
#include "test_folder.h"

namespace vandrel::test {

class RecordsFolder : public testing::Test {
protected:
    void SetUp() override {
        root_ = freshTestFolder("vandrel-records");
        env_.set("LOCALAPPDATA", root_.string());
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // The data folder cannot be made: its parent is a file.
    void blockDataFolder() {
        std::ofstream(root_ / "blocked").put('x');
        env_.set("LOCALAPPDATA", (root_ / "blocked").string());
    }
    void unblockDataFolder() { env_.set("LOCALAPPDATA", root_.string()); }
    std::filesystem::path folder(const std::string& name) const { return root_ / "Vandrel" / name; }
    void touch(const std::string& folderName, const std::string& file) const {
        std::filesystem::create_directories(folder(folderName));
        std::ofstream(folder(folderName) / file).flush();
    }
    // The file names of a folder, sorted.
    std::set<std::string> files(const std::string& folderName) const {
        std::set<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder(folderName), error))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::filesystem::path root_;
    ScopedEnvironment env_;
};

}  // namespace vandrel::test
