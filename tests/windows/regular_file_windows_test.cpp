// The regular-file opener on Windows: only a plain file on a disk is read or written, never
// through a reparse point, a pipe or a device; the content is bytes; and a loose credential is
// brought down to the user's own access list.
#include "platform/regular_file.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/owner_only_access.h"
#include "access_list.h"
#include "test_folder.h"

namespace vandrel {
namespace {

namespace fs = std::filesystem;

// Fixture whose tests work in a folder under root_ with an accented Latin letter and two Han
// characters in its name. Few legacy code pages hold both, so a path narrowed on its way to the
// system would probably miss its file.
class RegularFile : public testing::Test {
protected:
    void SetUp() override {
        root_ = test::freshTestFolder("vandrel-regular-file");
        folder_ = root_ / L"Zo\u00eb \u6771\u4eac";
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing, so leftovers don't fail a
        // test.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    fs::path at(const std::wstring& name) const { return folder_ / name; }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller's next line. Binary mode keeps "\n" from becoming "\r\n".
    static void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    // A file that can't be opened also gives "", so an empty result alone doesn't prove that the
    // file exists.
    static std::string contentOf(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path root_, folder_;
};

TEST_F(RegularFile, ReadsOnlyARegularFileWithinItsLimitAsBytes) {
    // Seven bytes: 1, CR, LF, 2, LF, 0x1A, 5. Text mode would drop the CR and take 0x1A as the end
    // of the file. The literal is split because "\x1a5" would be read as one longer hex escape.
    write(at(L"r\u00e9plique"), "1\r\n2\n\x1a" "5");
    EXPECT_EQ(readRegularFile(at(L"r\u00e9plique"), 7), "1\r\n2\n\x1a" "5");
    // The limit is inclusive: 7 admits the seven bytes, while 6 gives nothing at all instead of a
    // shortened content. Only readRegularFileStart cuts, here to three bytes.
    EXPECT_EQ(readRegularFile(at(L"r\u00e9plique"), 6), std::nullopt);
    EXPECT_EQ(readRegularFileStart(at(L"r\u00e9plique"), 3), "1\r\n");
    write(at(L"empty"), "");
    // An empty file is a success with an empty string, distinct from the nullopt of a missing
    // file.
    EXPECT_EQ(readRegularFile(at(L"empty"), 5), "");
    EXPECT_EQ(readRegularFile(at(L"missing"), 5), std::nullopt);
    EXPECT_EQ(readRegularFile({}, 5), std::nullopt);
    fs::create_directory(at(L"folder"));
    EXPECT_EQ(readRegularFile(at(L"folder"), 5), std::nullopt);
    EXPECT_EQ(openRegularFile(at(L"folder"), FileUse::Appending), nullptr);
}

TEST_F(RegularFile, APipeOrADeviceIsRefusedWithoutWaiting) {
    const std::wstring pipeName = L"\\\\.\\pipe\\vandrel-regular-file-" + std::to_wstring(GetCurrentProcessId());
    // The pipe is in blocking mode and the test never writes to it, so a reader that got in would
    // hang. The process id in the name keeps parallel runs apart.
    HANDLE pipe = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 4, 4096, 4096, 0,
                                   nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    for (const std::wstring& name : {pipeName, std::wstring(L"\\\\.\\NUL")}) {
        const fs::path path(name);
        EXPECT_EQ(readRegularFile(path, 100), std::nullopt);
        for (FileUse use : {FileUse::Reading, FileUse::Appending, FileUse::Rewriting})
            EXPECT_EQ(openRegularFile(path, use), nullptr) << int(use);
        EXPECT_EQ(makeOwnerOnly(path), OwnerOnly::Failed);
    }
    CloseHandle(pipe);
}

TEST_F(RegularFile, RewritingEmptiesAndAppendingKeeps) {
    write(at(L"file"), "old content");
    std::FILE* file = openRegularFile(at(L"file"), FileUse::Appending);
    ASSERT_NE(file, nullptr);
    std::fputs("+\n", file);
    std::fclose(file);
    EXPECT_EQ(contentOf(at(L"file")), "old content+\n");
    file = openRegularFile(at(L"file"), FileUse::Rewriting);
    ASSERT_NE(file, nullptr);
    std::fputs("new\n", file);
    std::fclose(file);
    EXPECT_EQ(contentOf(at(L"file")), "new\n");  // bytes: no carriage return added
    // Appending also creates a file that is missing; the non-null handle shows this, as contentOf
    // can't.
    file = openRegularFile(at(L"created"), FileUse::Appending);
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(contentOf(at(L"created")), "");
}

TEST_F(RegularFile, NothingIsReadOrWrittenThroughAReparsePoint) {
    write(at(L"target"), "precious");
    const fs::path link = at(L"log");
    if (!CreateSymbolicLinkW(link.c_str(), at(L"target").c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        GTEST_SKIP() << "this system makes no symbolic links (error " << GetLastError() << ")";
    // GetFileAttributesW describes the link itself, not its target, so this tells whether the
    // reparse point is visible before anything relies on it.
    const DWORD attributes = GetFileAttributesW(link.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "this system shows its symbolic links as no reparse points";
    EXPECT_EQ(readRegularFile(link, 100), std::nullopt);
    EXPECT_EQ(openRegularFile(link, FileUse::Rewriting), nullptr);
    EXPECT_EQ(openRegularFile(link, FileUse::Appending), nullptr);
    EXPECT_EQ(makeOwnerOnly(link), OwnerOnly::Failed);
    // Rewriting through the link would have emptied the target, and this would catch it even if
    // the opener had returned null.
    EXPECT_EQ(contentOf(at(L"target")), "precious");
}

// Sets the access list of this user alone on an existing file, as an administrator would.
bool setOwnerOnlyList(const fs::path& path) {
    OwnerOnlyAccess ownerOnly;
    // A mutable copy, since SetNamedSecurityInfoW takes a non-const name.
    std::wstring name = path.wstring();
    // The protected flag stops entries inherited from the folder, which could otherwise still let
    // others in.
    return ownerOnly.ready() &&
           SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                 nullptr, nullptr, ownerOnly.list(), nullptr) == ERROR_SUCCESS;
}

TEST_F(RegularFile, OwnerOnlyTightensALooseFileAndKeepsItReadable) {
    // Created private from the first instant.
    std::FILE* file = openRegularFile(at(L"private"), FileUse::Rewriting, 0600);
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_FALSE(test::othersLetIn(at(L"private")));
    // Already, not Tightened: mode 0600 at creation gives a list that makeOwnerOnly accepts as it
    // is.
    EXPECT_EQ(makeOwnerOnly(at(L"private")), OwnerOnly::Already);
    EXPECT_EQ(makeOwnerOnly(at(L"missing")), OwnerOnly::Failed);

    write(at(L"pilot.key"), "k");
    // Without a loose start, Tightened could not be expected below.
    ASSERT_TRUE(test::othersLetIn(at(L"pilot.key"))) << "a new file here lets only its user in already";
    // Some file systems (Wine's on a Linux one) take a new list for an existing file and keep
    // the old: a loose key is then never reported as tightened.
    write(at(L"control"), "c");
    // The control file gets its list without makeOwnerOnly, so a file system that drops lists is
    // told apart from a failure of the function under test.
    if (!setOwnerOnlyList(at(L"control")) || test::othersLetIn(at(L"control"))) {
        EXPECT_EQ(makeOwnerOnly(at(L"pilot.key")), OwnerOnly::Failed);
        GTEST_SKIP() << "this system keeps no access list set on an existing file";
    }
    EXPECT_EQ(makeOwnerOnly(at(L"pilot.key")), OwnerOnly::Tightened);
    EXPECT_FALSE(test::othersLetIn(at(L"pilot.key")));
    EXPECT_EQ(makeOwnerOnly(at(L"pilot.key")), OwnerOnly::Already);
    // Tightening must leave the user's own read access in place.
    EXPECT_EQ(readRegularFile(at(L"pilot.key"), 10), "k");
}

}  // namespace
}  // namespace vandrel
