// Temporary folders and files for tests that touch the file system.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vandrel::test {

// Removes a folder a test made, also where the test took away the owner's rights inside it.
inline void removeTestFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::remove_all(folder, error) != static_cast<std::uintmax_t>(-1)) return;
    for (auto it = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(folder, error);
}

// The temporary folders this test program made, removed when it ends (a folder may outlive
// the test that made it, in a fixture shared by several).
class TestFolders : public testing::Environment {
public:
    static TestFolders& instance() {
        static TestFolders* folders = static_cast<TestFolders*>(testing::AddGlobalTestEnvironment(new TestFolders));
        return *folders;
    }
    void keep(const std::filesystem::path& folder) { made_.push_back(folder); }
    void TearDown() override {
        if (::getpid() != owner_) return;  // a forked child leaves them to its parent
        for (const std::filesystem::path& folder : made_) removeTestFolder(folder);
        made_.clear();
    }

private:
    std::vector<std::filesystem::path> made_;
    pid_t owner_ = ::getpid();
};

// An empty folder of this process and test, under the system's temporary folder, removed when
// the test program ends.
inline std::filesystem::path freshTestFolder(const std::string& prefix) {
    std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '-');  // a parameterised test's "Name/Case"
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + test);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    TestFolders::instance().keep(folder);
    return folder;
}

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace vandrel::test
