#include "platform/error_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "environment.h"
#include "test_folder.h"

namespace vandrel {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnvironment;

class ErrorDialogTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = test::freshTestFolder("vandrel-dialog");
        fs::create_directories(folder_ / "bin");
    }
    void TearDown() override { fs::remove_all(folder_); }

    // A stand-in dialog tool that writes each argument it gets on its own line.
    void installFakeTool(const std::string& name) {
        fs::path tool = folder_ / "bin" / name;
        // The output path is fixed inside the script, because the dialog code passes nothing that
        // says where to record. The script needs only shell built-ins after /bin/sh, so it still
        // works when PATH holds nothing but the test's bin folder.
        std::ofstream(tool) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                            << (folder_ / "arguments").string() << "'\n";
        // Without the execute permission the file could not be started as a program.
        fs::permissions(tool, fs::perms::owner_all);
    }
    std::string recordedArguments() const { return test::readText(folder_ / "arguments"); }
    bool toolRan() const { return fs::exists(folder_ / "arguments"); }

    fs::path folder_;
    ScopedEnvironment environment_;
};

TEST_F(ErrorDialogTest, TextGoesToStandardErrorWithoutADisplay) {
    installFakeTool("zenity");
    environment_.set("PATH", (folder_ / "bin").string());
    environment_.set("DISPLAY", std::nullopt);
    environment_.set("WAYLAND_DISPLAY", std::nullopt);
    testing::internal::CaptureStderr();
    showErrorDialog("Vandrel", "The game could not open its window.");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "The game could not open its window.\n");
    EXPECT_FALSE(toolRan());
}

TEST_F(ErrorDialogTest, ZenityGetsTheTextAsOneArgumentNeverThroughAShell) {
    installFakeTool("zenity");
    environment_.set("PATH", (folder_ / "bin").string());
    environment_.set("DISPLAY", ":99");
    // If a shell expanded this text, the substitution would create a file named pwned in the
    // working directory. The blank line checks that newlines survive inside the single argument.
    const std::string text = "Bad \"thing\" $(touch pwned) `id`; rm -rf x\n\nsecond line";
    testing::internal::CaptureStderr();
    showErrorDialog("Vandrel", text);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(recordedArguments(),
              "--error\n--no-markup\n--title=Vandrel\n--text=" + text + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(ErrorDialogTest, KdialogIsUsedWhenZenityIsMissing) {
    installFakeTool("kdialog");
    environment_.set("PATH", (folder_ / "bin").string());
    environment_.set("DISPLAY", ":99");
    testing::internal::CaptureStderr();
    showErrorDialog("Vandrel", "Unknown exception");
    testing::internal::GetCapturedStderr();
    // Here the title is an argument of its own, unlike the joined --title= form expected for
    // zenity.
    EXPECT_EQ(recordedArguments(), "--title\nVandrel\n--error\nUnknown exception\n");
}

TEST_F(ErrorDialogTest, NoToolOnPathOnlyWritesStandardError) {
    environment_.set("PATH", (folder_ / "bin").string());
    environment_.set("DISPLAY", ":99");
    testing::internal::CaptureStderr();
    showErrorDialog("Vandrel", "Unknown exception");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unknown exception\n");
}

}  // namespace
}  // namespace vandrel
