// The data folder's operations on the Windows file system: wide paths (a user folder with
// letters outside any ANSI code page), atomic replacement, create-once, reparse points and the
// owner-only access list of private files.
#include "storage/data_folder.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/local_data.h"
#include "storage/pilot_profile.h"
#include "test_folder.h"

namespace vandrel {
namespace {

namespace fs = std::filesystem;

// LOCALAPPDATA set wide (the CRT's narrow copy could not hold these letters) and put back.
class WideDataFolder : public testing::Test {
protected:
    void SetUp() override {
        root_ = test::freshTestFolder("vandrel-windows");
        base_ = root_ / L"Zo\u00eb \u00dcber \u6771\u4eac";
        fs::create_directories(base_);
        // The first call, without a buffer, returns the length including the terminator. The
        // second returns the length without it, so the second resize trims the extra character.
        DWORD size = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
        if (size > 0) {
            saved_.resize(size);
            saved_.resize(GetEnvironmentVariableW(L"LOCALAPPDATA", saved_.data(), size));
            hadValue_ = true;
        }
        SetEnvironmentVariableW(L"LOCALAPPDATA", base_.c_str());
    }
    void TearDown() override {
        // A null value deletes the variable, so one that was not set before is unset again rather
        // than left empty.
        SetEnvironmentVariableW(L"LOCALAPPDATA", hadValue_ ? saved_.c_str() : nullptr);
        std::error_code ignored;
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        fs::remove_all(root_, ignored);
    }

    fs::path data() const { return base_ / "Vandrel"; }

    static std::string contentOf(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A set makes the comparisons independent of the order in which the file system lists a
    // folder.
    static std::set<fs::path> namesIn(const fs::path& folder) {
        std::set<fs::path> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
        return names;
    }

    fs::path root_, base_;
    std::wstring saved_;
    bool hadValue_ = false;
};

TEST_F(WideDataFolder, TheFolderComesFromTheWideEnvironmentAndFilesRoundTrip) {
    EXPECT_EQ(DataFolder::path("maps"), base_ / "Vandrel" / "maps");
    // SetUp created nothing below base_, so this passes only if the Vandrel folder gets made on
    // the way.
    ASSERT_TRUE(touchFile(DataFolder::path("fleet-buttons")));
    EXPECT_TRUE(isRegularFile(data() / "fleet-buttons"));
    // Asks Windows directly with a wide literal path, so a file written under a garbled name would
    // be noticed even if the program's own functions agreed with each other.
    EXPECT_NE(GetFileAttributesW((base_ / L"Vandrel" / L"fleet-buttons").c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(replaceFileAtomically(DataFolder::path("maps/a.vndmap"), "VA1.0.1.Map"));
    const auto listed = listFolder(DataFolder::path("maps"));
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ((*listed)[0].path, data() / "maps" / "a.vndmap");
    EXPECT_TRUE((*listed)[0].regularFile);
    EXPECT_TRUE((*listed)[0].lastWrite.has_value());
    EXPECT_EQ(readSmallFile((*listed)[0].path, 100), "VA1.0.1.Map");
    // The file has 11 characters; a limit of 5 must give no content at all, not the first 5
    // characters.
    EXPECT_FALSE(readSmallFile((*listed)[0].path, 5));  // over the limit
    EXPECT_TRUE(removeFile(data() / "fleet-buttons"));
    EXPECT_TRUE(removeFile(data() / "fleet-buttons"));  // already gone counts as done
}

TEST_F(WideDataFolder, WithoutLocalAppDataNothingIsWrittenAnywhere) {
    // TearDown restores the variable, so the change does not reach the next test.
    SetEnvironmentVariableW(L"LOCALAPPDATA", nullptr);
    EXPECT_FALSE(localDataBase());
    const fs::path maps = DataFolder::path("maps");
    EXPECT_TRUE(maps.empty());
    EXPECT_FALSE(touchFile(maps));
    EXPECT_FALSE(replaceFileAtomically(maps, "x"));
    EXPECT_FALSE(listFolder(maps));
    // Even when asked to make a key, loadKey returns an empty one if there is nowhere to store it.
    EXPECT_EQ(PilotProfile::loadKey(true), "");
    EXPECT_TRUE(namesIn(base_).empty());
}

TEST_F(WideDataFolder, ReplaceLeavesTheOldOrTheNewFileAndNoTemporary) {
    const fs::path target = data() / "maps" / "m.vndmap";
    ASSERT_TRUE(replaceFileAtomically(target, "old"));
    ASSERT_TRUE(replaceFileAtomically(target, "new", "m"));
    EXPECT_EQ(contentOf(target), "new");
    // The exact set of names also proves that no temporary file stayed behind next to the target.
    EXPECT_EQ(namesIn(target.parent_path()), std::set<fs::path>{"m.vndmap"});
    // Onto a folder it fails, and the folder and nothing else remain.
    fs::create_directories(data() / "maps" / "taken.vndmap");
    EXPECT_FALSE(replaceFileAtomically(data() / "maps" / "taken.vndmap", "x"));
    EXPECT_TRUE(fs::is_directory(data() / "maps" / "taken.vndmap"));
    EXPECT_EQ(namesIn(target.parent_path()), (std::set<fs::path>{"m.vndmap", "taken.vndmap"}));
}

// SIDs vary in length, so the bytes are copied into a string. That allows comparing with == and
// lets the result outlive the buffer the SID lay in.
std::string sidBytes(PSID sid) { return std::string(static_cast<const char*>(sid), GetLengthSid(sid)); }

// The SID of the user this process runs as.
std::string currentUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    // TOKEN_USER and the SID it points to both lie in this buffer, so the SID has to be copied out
    // before the function returns.
    char buffer[256];
    DWORD size = 0;
    const bool ok = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
    CloseHandle(token);
    // A failure gives an empty string, which equals no real SID; the access test then fails
    // instead of passing unnoticed.
    return ok ? sidBytes(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid) : std::string();
}

std::string wellKnownSid(WELL_KNOWN_SID_TYPE type) {
    char buffer[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof buffer;
    return CreateWellKnownSid(type, nullptr, buffer, &size) ? sidBytes(buffer) : std::string();
}

TEST_F(WideDataFolder, CreateOnceNeverOverwritesAndLetsOnlyTheUserIn) {
    const fs::path key = data() / "pilot.key";
    createFileOnce(key, "first");
    createFileOnce(key, "second");
    EXPECT_EQ(contentOf(key), "first");
    EXPECT_EQ(namesIn(data()), std::set<fs::path>{"pilot.key"});

    // The user is let in, and nobody but the user and the system itself (which every file
    // on the system's own drives lets in, whatever its list says).
    PACL acl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(GetNamedSecurityInfoW(key.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &acl,
                                    nullptr, &descriptor),
              DWORD(ERROR_SUCCESS));
    // A file with a null list is open to everybody, so this must be ruled out before the entries
    // mean anything.
    ASSERT_NE(acl, nullptr);
    const std::string user = currentUserSid(), system = wellKnownSid(WinLocalSystemSid);
    bool userAllowed = false;
    for (DWORD i = 0; i < acl->AceCount; ++i) {
        void* ace = nullptr;
        ASSERT_TRUE(GetAce(acl, i, &ace));
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        // Only plain allow entries are examined; a deny entry, for instance, lets nobody in.
        if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        // SidStart is the first part of a SID stored in place at the end of the entry, so its
        // address is the SID's address.
        const std::string sid = sidBytes(&allowed->SidStart);
        EXPECT_TRUE(sid == user || sid == system) << "entry " << i << " lets somebody else in";
        userAllowed = userAllowed || sid == user;
    }
    EXPECT_TRUE(userAllowed);
    // The list points into the descriptor, so this one call frees both and has to come after the
    // last use of acl.
    LocalFree(descriptor);
}

TEST_F(WideDataFolder, APilotKeyIsMadeOnceAndReadBack) {
    const std::string key = PilotProfile::loadKey(true);
    EXPECT_EQ(key.size(), 32u);
    // The folder started empty, so the first call made the key. Both later calls must return that
    // same key, whether or not they are allowed to make one.
    EXPECT_EQ(PilotProfile::loadKey(true), key);
    EXPECT_EQ(PilotProfile::loadKey(false), key);
}

TEST_F(WideDataFolder, AReparsePointIsNoRegularFile) {
    fs::create_directories(data());
    std::ofstream(data() / "target", std::ios::binary) << "x";
    const fs::path link = data() / "fleet-buttons";
    // Making links without administrator rights depends on the system's settings, so a refusal
    // skips the test rather than failing it.
    if (!CreateSymbolicLinkW(link.c_str(), (data() / "target").c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        GTEST_SKIP() << "this system makes no symbolic links (error " << GetLastError() << ")";
    // GetFileAttributesW describes the link itself and does not follow it, which is what makes the
    // reparse flag visible here.
    const DWORD attributes = GetFileAttributesW(link.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "this system shows its symbolic links as no reparse points";
    // The link's name is taken, yet it must count neither as a regular file nor as something to
    // read, although its target is an ordinary file of one byte.
    EXPECT_TRUE(vandrel::exists(link));
    EXPECT_FALSE(isRegularFile(link));
    EXPECT_FALSE(readSmallFile(link, 100));
    const auto listed = listFolder(data());
    ASSERT_TRUE(listed);
    // Both names are listed, but only the target is marked regular.
    for (const FolderEntry& entry : *listed)
        EXPECT_EQ(entry.regularFile, entry.path.filename() == "target") << entry.path.filename().string();
}

TEST_F(WideDataFolder, ListingLeavesOutNamesThisProgramNeverWrites) {
    fs::create_directories(data() / "pending-scores" / "sub");
    std::ofstream(data() / "pending-scores" / "a.score") << "";
    // Writing an empty string still creates the file, so this name really is in the folder and its
    // absence from the result comes from the listing.
    std::ofstream(data() / "pending-scores" / L"\u00e9t\u00e9.score") << "";
    const auto listed = listFolder(data() / "pending-scores");
    ASSERT_TRUE(listed);
    std::set<fs::path> names;
    for (const FolderEntry& entry : *listed) names.insert(entry.path.filename());
    EXPECT_EQ(names, (std::set<fs::path>{"a.score", "sub"}));
    // A missing folder gives no list, which callers can tell apart from the list of an empty
    // folder.
    EXPECT_FALSE(listFolder(data() / "missing"));
}

}  // namespace
}  // namespace vandrel
