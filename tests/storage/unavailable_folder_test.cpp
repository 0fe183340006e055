// Every save reports failure, and nothing changes, when the data folder cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "child_process.h"
#include "save_attempts.h"
#include "storage_fixture.h"

namespace vandrel {
namespace {

namespace fs = std::filesystem;
using test::StorageTest;

void expectAllRefused(const std::vector<test::SaveAttempt>& attempts) {
    ASSERT_FALSE(attempts.empty());
    for (const test::SaveAttempt& attempt : attempts) EXPECT_FALSE(attempt.succeeded) << attempt.what;
}

TEST_F(StorageTest, FileInPlaceOfTheDataFolderRefusesEverySave) {
    writeFile(data(), "not a folder");
    expectAllRefused(test::attemptEverySave());
    EXPECT_EQ(test::readText(data()), "not a folder");
    EXPECT_TRUE(loadSettings().fleetFloating);
    EXPECT_FALSE(readMapFile(DataFolder::path("maps") / "x.vndmap").has_value());
}

// The probe's "<what> <0|1>" lines, or nothing when it did not run as asked.
std::vector<test::SaveAttempt> attemptsOfProbe(const std::vector<std::string>& command, bool mustNotBeRoot) {
    test::ChildProcess probe(command);
    if (!probe.running()) return {};
    std::istringstream lines(probe.readAll());
    if (probe.wait() != 0) return {};
    std::string word;
    unsigned uid = 0;
    if (!(lines >> word >> uid) || word != "uid" || (mustNotBeRoot && uid == 0)) return {};
    std::vector<test::SaveAttempt> attempts;
    int succeeded = 0;
    while (lines >> word >> succeeded) attempts.push_back({word, succeeded != 0});
    return attempts;
}

TEST_F(StorageTest, ReadOnlyDataFolderRefusesEverySave) {
    // One marker and one map exist, so turning a setting off and re-saving are tried too.
    writeFile(data() / "fleet-buttons", "");
    writeFile(maps() / "old.vndmap", test::generatedMap(1).code() + "\n");
    const auto before = namesUnder(data());
    fs::permissions(data(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(maps(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    std::vector<test::SaveAttempt> attempts;
    if (::geteuid() != 0) {
        attempts = test::attemptEverySave();
    } else {
        // Permissions do not stop root: the probe runs as an unprivileged user (from a copy it
        // can reach), or else in a private mount namespace where the data folder is bound
        // read-only.
        fs::path probe = base_ / "storage_probe";
        fs::copy_file(STORAGE_PROBE, probe);
        attempts = attemptsOfProbe({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                                    probe.string(), "try-saves"},
                                   true);
        if (attempts.empty()) {
            std::string folder = data().string();
            attempts = attemptsOfProbe(
                {"unshare", "-m", "sh", "-c",
                 "mount --bind \"$0\" \"$0\" && mount -o remount,ro,bind \"$0\" \"$0\" && exec \"$1\" try-saves",
                 folder, STORAGE_PROBE},
                false);
        }
        if (attempts.empty())
            GTEST_SKIP() << "running as root, and neither setpriv to an unprivileged user nor a "
                            "read-only bind mount (unshare -m) is available";
    }
    expectAllRefused(attempts);
    EXPECT_EQ(namesUnder(data()), before);
}

}  // namespace
}  // namespace vandrel
