/*
 * These tests check that a first termination signal merely sets a flag the program can poll, while
 * a second one kills it. Each body runs in a forked child, because a fatal signal would otherwise
 * end the test runner, and the parent judges the wait status.
 */
#include "platform/termination.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace vandrel {
namespace {

// Runs the body in a child process and returns its wait status.
template <typename Body>
int inChild(Body body) {
    pid_t child = fork();
    // _exit skips the exit handlers and stream flushing inherited from the parent.
    if (child == 0) _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

class TerminationTest : public testing::TestWithParam<int> {};

TEST_P(TerminationTest, FirstSignalOnlyRaisesTheFlag) {
    int signal = GetParam();
    int status = inChild([signal] {
        installTerminationHandlers();
        // Code 2 tells a flag set too early apart from code 1, a signal that was missed.
        if (terminationRequested()) return 2;
        std::raise(signal);
        return terminationRequested() ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_P(TerminationTest, SecondSignalEndsTheProcess) {
    int signal = GetParam();
    int status = inChild([signal] {
        installTerminationHandlers();
        std::raise(signal);
        std::raise(signal);
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationTest, testing::Values(SIGTERM, SIGINT, SIGHUP));

}  // namespace
}  // namespace vandrel
