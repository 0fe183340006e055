/*
 * Checks how files are opened, read and made owner-only, and that a folder, link, FIFO or socket
 * standing in a file's place is refused. The cases share a fixture that gives each one a fresh
 * folder and removes it afterwards, so names such as "file" can recur. Where a refusal must leave
 * something untouched, the bytes or mode are read back from the file system besides checking the
 * return value.
 */
#include "platform/regular_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "odd_files.h"
#include "test_folder.h"

namespace vandrel {
namespace {

namespace fs = std::filesystem;

class RegularFile : public testing::Test {
protected:
    void SetUp() override { folder_ = test::freshTestFolder("vandrel-regular-file"); }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path at(const std::string& name) const { return folder_ / name; }
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before the caller's next line.
    static void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    fs::path folder_;
};

TEST_F(RegularFile, ReadsOnlyARegularFileWithinItsLimit) {
    write(at("file"), "12345");
    EXPECT_EQ(readRegularFile(at("file"), 5), "12345");
    // The limit is inclusive, and a file one byte over it gives nothing at all, not a cut "1234".
    EXPECT_EQ(readRegularFile(at("file"), 4), std::nullopt);
    EXPECT_EQ(readRegularFileStart(at("file"), 3), "123");
    EXPECT_EQ(readRegularFileStart(at("file"), 30), "12345");
    write(at("empty"), "");
    // An empty file reads as an empty string, which keeps it apart from a missing one.
    EXPECT_EQ(readRegularFile(at("empty"), 5), "");
    EXPECT_EQ(readRegularFile(at("missing"), 5), std::nullopt);
    EXPECT_EQ(readRegularFile({}, 5), std::nullopt);
    fs::create_directory(at("folder"));
    EXPECT_EQ(readRegularFile(at("folder"), 5), std::nullopt);
    fs::create_symlink(at("file"), at("link"));
    EXPECT_EQ(readRegularFile(at("link"), 5), std::nullopt);
}

TEST_F(RegularFile, AFifoOrSocketReadsAsMissingWithoutWaiting) {
    // Declared first and so destroyed last: the alarm also covers making the entries and closing
    // the socket.
    test::Watchdog watchdog;
    ASSERT_TRUE(test::makeFifo(at("fifo")));
    test::SocketFile socket(at("socket"));
    ASSERT_TRUE(socket.made());
    for (const char* name : {"fifo", "socket"}) {
        EXPECT_EQ(readRegularFile(at(name), 100), std::nullopt) << name;
        EXPECT_EQ(openRegularFile(at(name), FileUse::Reading), nullptr) << name;
        EXPECT_EQ(openRegularFile(at(name), FileUse::Appending), nullptr) << name;
        EXPECT_EQ(openRegularFile(at(name), FileUse::Rewriting), nullptr) << name;
        EXPECT_EQ(makeOwnerOnly(at(name)), OwnerOnly::Failed) << name;
    }
    // A FIFO with a reader at its other end is refused as well, and nothing is written into it.
    const int reader = ::open(at("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // With a reader present even a non-blocking open for writing would succeed, so the refusal has
    // to come from the kind of entry.
    EXPECT_EQ(openRegularFile(at("fifo"), FileUse::Rewriting), nullptr);
    char byte;
    // 0 means end of file: no byte was written and no writer still holds the FIFO open.
    EXPECT_EQ(::read(reader, &byte, 1), 0);
    ::close(reader);
}

TEST_F(RegularFile, WritingNeverGoesThroughALink) {
    write(at("target"), "precious");
    fs::create_symlink(at("target"), at("log"));
    EXPECT_EQ(openRegularFile(at("log"), FileUse::Rewriting), nullptr);
    EXPECT_EQ(openRegularFile(at("log"), FileUse::Appending), nullptr);
    EXPECT_EQ(test::readText(at("target")), "precious");
    // A link to where nothing is yet is not followed to create the file either.
    fs::create_symlink(at("nowhere"), at("dangling"));
    EXPECT_EQ(openRegularFile(at("dangling"), FileUse::Rewriting), nullptr);
    EXPECT_FALSE(fs::exists(at("nowhere")));
}

TEST_F(RegularFile, RewritingEmptiesAndAppendingKeeps) {
    write(at("file"), "old content");
    std::FILE* file = openRegularFile(at("file"), FileUse::Appending);
    ASSERT_NE(file, nullptr);
    std::fputs("+", file);
    std::fclose(file);
    EXPECT_EQ(test::readText(at("file")), "old content+");
    file = openRegularFile(at("file"), FileUse::Rewriting);
    ASSERT_NE(file, nullptr);
    std::fputs("new", file);
    std::fclose(file);
    EXPECT_EQ(test::readText(at("file")), "new");
    file = openRegularFile(at("created"), FileUse::Rewriting, 0600);
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(fs::status(at("created")).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(RegularFile, OwnerOnlyTightensALooseFile) {
    write(at("key"), "k");
    ::chmod(at("key").c_str(), 0644);
    // 0644 lets group and others read; after the first call only 0600 is left, so the second finds
    // nothing to do.
    EXPECT_EQ(makeOwnerOnly(at("key")), OwnerOnly::Tightened);
    struct stat info {};
    ASSERT_EQ(::stat(at("key").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(makeOwnerOnly(at("key")), OwnerOnly::Already);
    EXPECT_EQ(makeOwnerOnly(at("missing")), OwnerOnly::Failed);
    // Through a link the target is left as it is.
    ::chmod(at("key").c_str(), 0640);
    fs::create_symlink(at("key"), at("link"));
    EXPECT_EQ(makeOwnerOnly(at("link")), OwnerOnly::Failed);
    // stat follows the link too, so a call that had tightened the target would show here as 0600.
    ASSERT_EQ(::stat(at("key").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace vandrel
