// The data folder's file operations on Windows: wide paths at every call, so a user folder
// with any letters works; reparse points (links, junctions) are never regular files.
#include "storage/data_folder.h"

#include <windows.h>

#include <chrono>
#include <string>

#include "platform/owner_only_access.h"

namespace vandrel {

namespace fs = std::filesystem;

namespace {

// An entry counts as regular only when none of these bits is set, in both isRegularFile and
// listFolder.
constexpr DWORD kNotRegular = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;

// Owns one Win32 handle, so every early return closes it. Copying is deleted because two owners
// would close the same handle twice.
struct File {
    HANDLE handle = INVALID_HANDLE_VALUE;
    explicit File(HANDLE h) : handle(h) {}
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() { close(); }
    bool open() const { return handle != INVALID_HANDLE_VALUE; }
    bool close() {
        if (!open()) return true;
        const bool ok = CloseHandle(handle) != 0;
        // Resetting the handle makes a second close, including the destructor's after an explicit
        // one, a harmless success.
        handle = INVALID_HANDLE_VALUE;
        return ok;
    }
};

// An empty path gives the same value as an absent or unreadable one, so the callers need only one
// test.
DWORD attributesOf(const fs::path& path) {
    return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
}

bool isFolder(const fs::path& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool createParents(const fs::path& path) {
    fs::path parent = path.parent_path();
    // A bare name such as "a.txt" has no parent part and needs no folder made.
    return parent.empty() || createFolders(parent);
}

bool writeAll(HANDLE file, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        // WriteFile counts in a 32-bit DWORD, so each call is capped at 1 GiB; a 2.5 GiB string
        // goes out in three calls or more.
        const DWORD chunk = DWORD(std::min<size_t>(bytes.size() - written, 1u << 30));
        DWORD n = 0;
        // A successful call that wrote nothing is treated as failure, since the loop would
        // otherwise never advance.
        if (!WriteFile(file, bytes.data() + written, chunk, &n, nullptr) || n == 0) return false;
        written += n;
    }
    return true;
}

// Writes, flushes to the disk and closes; false when any of it failed.
bool writeDurably(File& file, const std::string& bytes) {
    const bool ok = writeAll(file.handle, bytes) && FlushFileBuffers(file.handle) != 0;
    // close() stands first so that it runs even after a failed write. The handle was opened
    // without sharing, so callers can rename, link or delete the file only once it is closed.
    return file.close() && ok;
}

fs::file_time_type lastWriteOf(const FILETIME& time) {
    // FILETIME counts 100 ns steps since 1601-01-01.
    const uint64_t ticks = (uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    // The 100 ns steps between 1601 and 1970. A time 10,000,000 steps past this value becomes
    // 1,000,000,000 ns, one second after the Unix epoch.
    constexpr uint64_t kUnixEpoch = 116444736000000000ull;
    const auto sinceEpoch = std::chrono::nanoseconds((int64_t(ticks) - int64_t(kUnixEpoch)) * 100);
    const auto system = std::chrono::sys_time<std::chrono::nanoseconds>(sinceEpoch);
    // Converting to the file clock lets these times be compared directly with those from
    // std::filesystem::last_write_time.
    return std::chrono::time_point_cast<fs::file_time_type::duration>(std::chrono::file_clock::from_sys(system));
}

// Every name this program writes is plain ASCII; a name with other letters is somebody
// else's file, and leaving it out keeps callers' narrow forms of the names exact.
bool isAsciiName(const wchar_t* name) {
    for (; *name; ++name)
        if (*name > 0x7f) return false;
    return true;
}

}  // namespace

// Recurses upwards until it meets something that exists, then creates the missing folders on the
// way back down. With only C:\a present, C:\a\b\c makes b first and then c.
bool createFolders(const fs::path& folder) {
    if (folder.empty()) return false;
    const DWORD attributes = attributesOf(folder);
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const fs::path parent = folder.parent_path();
    // A root path is its own parent, so the inequality test ends the recursion there.
    if (parent != folder && !parent.empty() && !createFolders(parent)) return false;
    // Another instance may have made it in the meantime.
    return CreateDirectoryW(folder.c_str(), nullptr) || (GetLastError() == ERROR_ALREADY_EXISTS && isFolder(folder));
}


bool removeFile(const fs::path& path) {
    if (path.empty()) return false;
    if (DeleteFileW(path.c_str())) return true;
    // The error is read straight after the failed delete, before another call can overwrite it. A
    // missing parent folder also means the file is absent, hence the two accepted codes.
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool isRegularFile(const fs::path& path) {
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotRegular) == 0;
}

// The attributes are those of a link itself, so a link whose target is gone still exists here.
bool exists(const fs::path& path) { return attributesOf(path) != INVALID_FILE_ATTRIBUTES; }

bool replaceFileAtomically(const fs::path& finalPath, const std::string& bytes, const std::string& stem) {
    if (finalPath.empty() || !createParents(finalPath)) return false;
    const fs::path temporary = temporarySibling(finalPath, stem);
    File file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.open()) return false;
    // The bytes must reach the disk before the rename; otherwise a power cut could leave the final
    // name on incomplete contents.
    const bool ok = writeDurably(file, bytes) &&
                    MoveFileExW(temporary.c_str(), finalPath.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH);
    if (!ok) DeleteFileW(temporary.c_str());
    return ok;
}

bool writeNewFile(const fs::path& target, const fs::path& temporary, const std::string& bytes, mode_t mode) {
    OwnerOnlyAccess ownerOnly;
    // Only the group and other bits matter here: 0600 & 077 is 0, so the file is private, while
    // 0644 & 077 is 044 and the default access applies.
    const bool privateFile = (mode & 077) == 0;
    if (privateFile && !ownerOnly.ready()) return false;  // never a credential readable by others
    // CREATE_NEW refuses an existing file, which matters for private files: the access attributes
    // take effect only when the file is created, not when one is opened.
    File file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, privateFile ? ownerOnly.attributes() : nullptr,
                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.open()) return false;  // nothing of ours to clean up
    // A failed link means another writer created the final file first; theirs is kept.
    const bool linked = writeDurably(file, bytes) && CreateHardLinkW(target.c_str(), temporary.c_str(), nullptr);
    // After a successful link the file has two names, and this removes only the temporary one; the
    // contents stay under `target`.
    DeleteFileW(temporary.c_str());
    return linked;
}


std::optional<std::vector<FolderEntry>> listFolder(const fs::path& folder) {
    if (folder.empty()) return std::nullopt;
    WIN32_FIND_DATAW item {};
    HANDLE listing = FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &item, FindExSearchNameMatch, nullptr, 0);
    if (listing == INVALID_HANDLE_VALUE) return std::nullopt;
    std::vector<FolderEntry> entries;
    bool failed = false;
    do {
        const std::wstring name = item.cFileName;
        // In a do-while loop, continue jumps to the condition, so the next entry is still fetched.
        if (name == L"." || name == L".." || !isAsciiName(item.cFileName)) continue;
        FolderEntry entry;
        entry.path = folder / name;
        entry.regularFile = (item.dwFileAttributes & kNotRegular) == 0;
        // A junction or folder link is neither a folder nor a regular file in the listing.
        entry.folder = (item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(item.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
        entry.lastWrite = lastWriteOf(item.ftLastWriteTime);
        entries.push_back(std::move(entry));
    } while (FindNextFileW(listing, &item));
    // The loop ends the same way at the last entry and on an error, so the code tells them apart.
    // It must be read before FindClose, which may change it; a partial listing is then dropped.
    failed = GetLastError() != ERROR_NO_MORE_FILES;
    FindClose(listing);
    if (failed) return std::nullopt;
    return entries;
}

}  // namespace vandrel
