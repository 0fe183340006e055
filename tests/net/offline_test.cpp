// An offline machine tells the friends channel apart from an unreachable server: the probe
// runs once here and once in a network namespace of its own, where only a loopback that is
// down exists.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

#include "platform/http_post.h"
#include "test_server.h"

namespace vandrel {
namespace {

// The probe's output line, or empty when it could not run.
std::string runProbe(const std::string& prefix) {
    const std::string command = prefix + OFFLINE_PROBE " " + std::to_string(test::closedPort()) + " 2>/dev/null";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return {};
    char line[64] = {};
    const bool got = std::fgets(line, sizeof line, out) != nullptr;
    ::pclose(out);
    return got ? std::string(line) : std::string();
}

TEST(Offline, FriendsRequestIsStatusTwoOnlyWithoutANetwork) {
    if (isNetworkOffline()) {
        // This machine itself is the offline case; the connected one cannot be shown here.
        EXPECT_EQ(runProbe(""), "1 2\n");
        GTEST_SKIP() << "no network interface besides loopback is up on this machine";
    }
    EXPECT_EQ(runProbe(""), "0 3\n");
    const std::string isolated = runProbe("unshare -rn ");
    if (isolated.empty()) GTEST_SKIP() << "no network namespace available here";
    EXPECT_EQ(isolated, "1 2\n");
}

}  // namespace
}  // namespace vandrel
