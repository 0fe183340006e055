/*
 * Runs the start-up log through launches that go well and launches that fail, checking the log
 * file, standard output and the text for the fatal error box. Every launch happens in a forked
 * child, so the log opened by one case is unknown to the next, while files made before the fork
 * are visible on both sides. Inside the child the order matters: standard output is captured
 * first, then the log is opened, then lines, the first frame or a fatal error follow. The capture
 * is ended before the comparisons, so that failure messages reach the real output.
 */
#include "app/startup_log.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "odd_files.h"
#include "test_folder.h"

namespace vandrel {
namespace {

namespace fs = std::filesystem;

// The start-up log is process-wide state, as in the game: every case runs in a child process
// of its own, whose failures gtest prints before the child reports them in its exit status.
template <typename Body>
void inFreshProcess(Body body) {
    // Text still buffered at the fork would be copied into the child and printed twice, once by
    // each process.
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        body();
        std::fflush(stdout);
        // _exit leaves without running the fixture's TearDown, static destructors or the remaining
        // tests in the child. It does not flush stdio either, hence the flush just before.
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // An ASSERT returns from this helper alone, so the checks a test makes after inFreshProcess
    // still run. A child killed by a signal fails here, before its exit status is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the case failed in its own process (see above)";
}

class StartupLogTest : public testing::Test {
protected:
    void SetUp() override {
        base_ = test::freshTestFolder("vandrel-startup");
        // Set in the parent, so the child inherits it. What a child changes in its own environment
        // does not come back.
        setenv("LOCALAPPDATA", base_.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(base_); }

    fs::path logPath() const { return base_ / "Vandrel" / "startup.log"; }
    std::string logText() const { return test::readText(logPath()); }

    fs::path base_;
};

TEST_F(StartupLogTest, WritesVersionAndSystemLinesUntilTheFirstFrame) {
    inFreshProcess([&] {
        testing::internal::CaptureStdout();
        openStartupLog("0.30.0");
        logLine("GLFW: something");
        logFirstFrameShown();
        logLine("later message");
        std::string out = testing::internal::GetCapturedStdout();
        // Comparing the whole file also proves that the message logged after the first frame is
        // absent from it; that message is looked for in the captured output instead.
        EXPECT_EQ(logText(),
                  "Vandrel 0.30.0\nLinux x64\nGLFW: something\nFirst game frame displayed.\n");
        EXPECT_NE(out.find("later message\n"), std::string::npos);
    });
}

TEST_F(StartupLogTest, ALaunchReplacesTheLogOfTheOneBefore) {
    fs::create_directories(logPath().parent_path());
    std::ofstream(logPath()) << "Vandrel 0.29.0\nLinux x64\nold launch line\n";
    inFreshProcess([&] {
        testing::internal::CaptureStdout();
        openStartupLog("0.30.0");
        // The captured text is dropped: the capture just keeps the log's lines out of the test
        // report.
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(logText(), "Vandrel 0.30.0\nLinux x64\n");
    });
}

// A link in the log's place is neither followed nor replaced: the log goes to standard output.
TEST_F(StartupLogTest, ALinkInPlaceOfTheLogIsNeverWrittenThrough) {
    const fs::path target = base_ / "precious.txt";
    std::ofstream(target) << "the player's own file\n";
    fs::create_directories(logPath().parent_path());
    fs::create_symlink(target, logPath());
    inFreshProcess([&] {
        testing::internal::CaptureStdout();
        openStartupLog("0.30.0");
        logFirstFrameShown();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, "Vandrel 0.30.0\nLinux x64\nFirst game frame displayed.\n");
    });
    // Checked in the parent after the child has ended, so this sees the final state of the target
    // and the link.
    EXPECT_EQ(test::readText(target), "the player's own file\n");
    EXPECT_TRUE(fs::is_symlink(logPath()));
}

TEST_F(StartupLogTest, AFifoInPlaceOfTheLogDoesNotHoldUpTheStart) {
    ASSERT_TRUE(test::makeFifo(logPath()));
    inFreshProcess([&] {
        // Opening a FIFO to write normally blocks until a reader comes, and here none does. The
        // watchdog is therefore in place before the log is opened.
        test::Watchdog watchdog;
        testing::internal::CaptureStdout();
        openStartupLog("0.30.0");
        const std::string text = fatalErrorText("Unknown exception");
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, "Vandrel 0.30.0\nLinux x64\nUnknown exception\n");
        EXPECT_EQ(text, "Unknown exception");  // no log file was open
    });
}

TEST_F(StartupLogTest, FatalBoxShowsTheFirstWarningAndWhereTheLogIs) {
    inFreshProcess([&] {
        testing::internal::CaptureStdout();
        openStartupLog("0.30.0");
        noteGraphicsProblem("GLFW: Failed to initialize GLFW");
        // The second problem must not show up in the box: the first one reported is the one kept.
        // Neither appears in the log file, as the comparison at the end shows.
        noteGraphicsProblem("SYSTEM: Failed to initialize platform");
        std::string text = fatalErrorText("The game could not start its graphics system.");
        logLine("after the box");
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(text,
                  "The game could not start its graphics system.\n\n"
                  "GLFW: Failed to initialize GLFW\n\n"
                  "Startup details were saved to\n" + logPath().string());
        // The message is the log's last line: the box closed it.
        EXPECT_EQ(logText(), "Vandrel 0.30.0\nLinux x64\nThe game could not start its graphics system.\n");
    });
}

TEST_F(StartupLogTest, FatalErrorAfterTheFirstFrameLeavesTheLogAlone) {
    inFreshProcess([&] {
        testing::internal::CaptureStdout();
        openStartupLog("0.30.0");
        logFirstFrameShown();
        std::string text = fatalErrorText("Unknown exception");
        testing::internal::GetCapturedStdout();
        // With the first frame shown, the box text is the bare message: no graphics warning, no
        // log path, and no new line in the file.
        EXPECT_EQ(text, "Unknown exception");
        EXPECT_EQ(logText(), "Vandrel 0.30.0\nLinux x64\nFirst game frame displayed.\n");
    });
}

TEST_F(StartupLogTest, WithoutADataFolderLinesGoToStandardOutputOnly) {
    inFreshProcess([&] {
        // All three variables go, so that no other base folder can be found from the environment.
        // This happens in the child, leaving the parent's variables as they were.
        unsetenv("LOCALAPPDATA");
        unsetenv("XDG_DATA_HOME");
        unsetenv("HOME");
        testing::internal::CaptureStdout();
        openStartupLog("0.30.0");
        std::string text = fatalErrorText("The game could not open its window.");
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, "Vandrel 0.30.0\nLinux x64\nThe game could not open its window.\n");
        EXPECT_EQ(text, "The game could not open its window.");
        EXPECT_FALSE(fs::exists(base_ / "Vandrel"));
    });
}

TEST_F(StartupLogTest, AnUnwritableFolderIsNoError) {
    // The data base is a file, so the folder chain cannot be made.
    fs::remove_all(base_);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // fork.
    std::ofstream(base_.string()) << "not a folder";
    inFreshProcess([&] {
        testing::internal::CaptureStdout();
        openStartupLog("0.30.0");
        std::string text = fatalErrorText("Unknown exception");
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, "Vandrel 0.30.0\nLinux x64\nUnknown exception\n");
        EXPECT_EQ(text, "Unknown exception");
    });
    // base_ is a plain file by now. TearDown's remove_all then finds nothing at that path, which
    // is not an error for it.
    fs::remove(base_);
}

}  // namespace
}  // namespace vandrel
