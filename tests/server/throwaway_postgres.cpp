/*
 * Starts and stops a PostgreSQL server through a script, with the object's lifetime as the
 * server's. A failed script is reported as a test failure and not thrown, so the test carries on
 * and can see an empty url.
 */
#include "throwaway_postgres.h"

#include "command_output.h"

#include "../platform/test_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cstdio>

namespace vandrel::test {

std::string runScript(const std::string& commandLine) {
    std::string out;
    const int status = commandOutput(std::string(VANDREL_SCRIPTS_DIR) + "/" + commandLine, out);
    if (status != 0) ADD_FAILURE() << commandLine << " failed (" << status << "):\n" << out;
    return status == 0 ? out : std::string();
}

bool postgresInstalled() {
    return std::system((std::string(VANDREL_SCRIPTS_DIR) + "/throwaway-postgres.sh available").c_str()) == 0;
}

std::filesystem::path shortTestFolder(const std::string& prefix) {
    // Needs a running test: its line number, with the process number, makes the name unique and
    // short.
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   (prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(test->line()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    TestFolders::instance().keep(folder);
    return folder;
}

ThrowawayPostgres::ThrowawayPostgres(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
    chmod(folder_.c_str(), 0711);  // the database server's user must reach its folder inside
    // The script prints the URL with a line end, which is cut off below.
    url_ = runScript("throwaway-postgres.sh start " + (folder_ / "pg").string() + " --no-fsync");
    while (!url_.empty() && url_.back() == '\n') url_.pop_back();
}

ThrowawayPostgres::~ThrowawayPostgres() {
    // The server stops before its files are removed.
    runScript("throwaway-postgres.sh stop " + (folder_ / "pg").string());
    std::error_code ec;
    // With an error code this does not throw, as a destructor must not.
    std::filesystem::remove_all(folder_, ec);
}

}  // namespace vandrel::test
