/*
 * Creates, replaces, lists and deletes files so that a crash or a second running instance leaves
 * no half-written content under a final name. Content goes first to a temporary in the target's
 * own folder, is flushed, and only then gets its final name: by rename where an old file is to be
 * replaced, by link where an existing one must win. Temporaries left by an interrupted writer are
 * later recognised by name pattern and age.
 */
#include "storage/data_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>
#include <system_error>

#include "mapgen/map_spec.h"
#include "platform/local_data.h"
#include "platform/regular_file.h"

namespace vandrel {

namespace fs = std::filesystem;

namespace {

bool writeAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        // One write may take only part of the bytes, so the loop resumes after those already
        // accepted; a signal that interrupts it before any were taken just causes a retry.
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += size_t(n);
    }
    return true;
}

// Writes, flushes to the disk and closes; false when any of it failed. The descriptor is
// closed in every case.
bool writeDurably(int fd, const std::string& bytes) {
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close() stands first so that it runs even when ok is already false.
    return ::close(fd) == 0 && ok;
}

// Makes a rename or link inside the folder durable: without this a power cut may forget the
// new name although the data reached the disk.
bool syncFolderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    // A bare file name has no parent part and lives in the current directory.
    if (folder.empty()) folder = ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

bool createParents(const fs::path& path) {
    fs::path parent = path.parent_path();
    return parent.empty() || createFolders(parent);
}

// The age a temporary must exceed before it is removed, so that one another instance is still
// writing is left alone.
constexpr auto kStaleAfter = std::chrono::minutes(1);

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "<name>.<random>.tmp" or "<milliseconds>-<random>.tmp", the random part up to ten digits.
bool isOurTemporaryName(const std::string& name) {
    constexpr std::string_view suffix = ".tmp";
    if (name.size() <= suffix.size() || !name.ends_with(suffix)) return false;
    const std::string_view stem(name.data(), name.size() - suffix.size());
    size_t digits = 0;
    while (digits < stem.size() && isDigit(stem[stem.size() - 1 - digits])) ++digits;
    // The + 2 demands a separator and at least one character before it: "7-42.tmp" has two digits
    // in a stem of four and passes, while ".42.tmp" has a stem of three and is refused.
    if (digits == 0 || digits > 10 || digits + 2 > stem.size()) return false;
    const char separator = stem[stem.size() - 1 - digits];
    return separator == '.' || separator == '-';
}

fs::file_time_type lastWriteOf(const struct stat& info) {
    auto sinceEpoch = std::chrono::seconds(info.st_mtim.tv_sec) +
                      std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    auto system = std::chrono::sys_time<std::chrono::nanoseconds>(sinceEpoch);
    return std::chrono::time_point_cast<fs::file_time_type::duration>(
        std::chrono::file_clock::from_sys(system));
}

}  // namespace

bool createFolders(const fs::path& folder) {
    if (folder.empty()) return false;
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    const fs::path parent = folder.parent_path();
    // The root folder is its own parent, so comparing the two ends the recursion there; an empty
    // parent ends it for a relative path.
    if (parent != folder && !parent.empty() && !createFolders(parent)) return false;
    if (::mkdir(folder.c_str(), 0777) != 0) {
        // Another instance may have made it in the meantime.
        return errno == EEXIST && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    // The result is ignored because the folder is already usable even if its name could not be
    // flushed.
    syncFolderOf(folder);
    return true;
}

fs::path DataFolder::path(const std::string& relativeName) {
    auto folder = dataFolderPath();
    if (!folder) return {};
    return *folder / relativeName;
}

bool touchFile(const fs::path& path) {
    if (path.empty() || !createParents(path)) return false;
    std::FILE* file = openRegularFile(path, FileUse::Appending);
    return file != nullptr && std::fclose(file) == 0;
}

bool removeFile(const fs::path& path) {
    if (path.empty()) return false;
    // A file that is already gone counts as removed.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool isRegularFile(const fs::path& path) {
    // lstat() looks at the link itself, so a symbolic link to a regular file is not one here.
    struct stat info {};
    return !path.empty() && ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool exists(const fs::path& path) {
    struct stat info {};
    return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

fs::path temporarySibling(const fs::path& finalPath, const std::string& stem) {
    std::string name = stem.empty() ? finalPath.filename().string() : stem;
    // Staying in the target's folder keeps both names on one filesystem, which rename() and link()
    // require. The name's shape must keep matching isOurTemporaryName(), or leftovers would never
    // be collected.
    return finalPath.parent_path() / (name + "." + std::to_string(newMapSeed()) + ".tmp");
}

bool replaceFileAtomically(const fs::path& finalPath, const std::string& bytes,
                           const std::string& stem) {
    if (finalPath.empty() || !createParents(finalPath)) return false;
    fs::path temporary = temporarySibling(finalPath, stem);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // The order matters: the data is on disk before the rename exposes it, so a crash leaves
    // either the old content or the whole new one. False can also mean that only the folder flush
    // failed; the new content is then already in place and the unlink finds nothing.
    bool ok = writeDurably(fd, bytes) && ::rename(temporary.c_str(), finalPath.c_str()) == 0 &&
              syncFolderOf(finalPath);
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

// Unlike rename(), link() fails when the target exists, so the check and the creation are one
// step. On success the file briefly has two names, and removing the temporary one leaves the
// content under the target.
bool writeNewFile(const fs::path& target, const fs::path& temporary, const std::string& bytes, mode_t mode) {
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return false;  // nothing of ours to clean up
    // A failed link means another writer created the final file first; theirs is kept.
    const bool linked = writeDurably(fd, bytes) && ::link(temporary.c_str(), target.c_str()) == 0;
    ::unlink(temporary.c_str());
    // The new name is in place; a folder that cannot be flushed still holds it.
    if (linked) syncFolderOf(target);
    return linked;
}

void createFileOnce(const fs::path& finalPath, const std::string& bytes) {
    if (finalPath.empty() || !createParents(finalPath)) return;
    // Owner-only from the first instant: the content may be a credential.
    writeNewFile(finalPath, temporarySibling(finalPath, {}), bytes, 0600);
}

void removeStaleTemporaries(const fs::path& folder) {
    const std::optional<std::vector<FolderEntry>> entries = listFolder(folder);
    if (!entries) return;
    const fs::file_time_type staleBefore = fs::file_time_type::clock::now() - kStaleAfter;
    for (const FolderEntry& entry : *entries) {
        // Only regular files with a known time strictly older than the limit go on to the name
        // check.
        if (!entry.regularFile || !entry.lastWrite || *entry.lastWrite >= staleBefore) continue;
        if (isOurTemporaryName(entry.path.filename().string())) removeFile(entry.path);
    }
}

void removeStaleSaveTemporaries() {
    for (const char* folder : {"maps", "replays"}) {
        const fs::path path = DataFolder::path(folder);
        if (!path.empty()) removeStaleTemporaries(path);
    }
}

// An empty vector means an empty folder, nullopt that the listing failed; a partly read listing is
// never returned. Entries come in the order the system gives them, unsorted.
std::optional<std::vector<FolderEntry>> listFolder(const fs::path& folder) {
    if (folder.empty()) return std::nullopt;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return std::nullopt;
    std::vector<FolderEntry> entries;
    bool failed = false;
    while (true) {
        // readdir() returns null both at the end and on an error, and only errno tells them apart,
        // so it must be zero before each call.
        errno = 0;
        const dirent* item = ::readdir(listing);
        if (item == nullptr) {
            failed = errno != 0;
            break;
        }
        std::string name = item->d_name;
        if (name == "." || name == "..") continue;
        FolderEntry entry;
        entry.path = folder / name;
        struct stat info {};
        if (::lstat(entry.path.c_str(), &info) != 0) {
            // Gone between reading its name and asking about it (another instance finished
            // a write): as if the listing had been taken a moment later.
            if (errno == ENOENT) continue;
            failed = true;
            break;
        }
        entry.regularFile = S_ISREG(info.st_mode);
        entry.folder = S_ISDIR(info.st_mode);
        entry.lastWrite = lastWriteOf(info);
        entries.push_back(std::move(entry));
    }
    ::closedir(listing);
    if (failed) return std::nullopt;
    return entries;
}

}  // namespace vandrel
