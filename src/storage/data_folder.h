// The per-user data folder and the few file operations every stored feature uses. Failures are
// results (false, an empty path, an empty listing); nothing here throws.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vandrel {

struct DataFolder {
    // The full path of a relative name inside the data folder, or an empty path when the
    // data folder is unavailable. The environment is read again on every call.
    static std::filesystem::path path(const std::string& relativeName);
};

// Creates the folder and any missing folders above it, each made durable in its parent (so a
// power cut cannot forget a folder whose new files were flushed); true when it is a folder
// (following links) in the end.
bool createFolders(const std::filesystem::path& folder);
// Creates missing parent folders, then the file (empty) unless it exists; true when it could
// be opened. An empty path gives false.
bool touchFile(const std::filesystem::path& path);
// Deletes the file; an absent file counts as success.
bool removeFile(const std::filesystem::path& path);
// A regular file (not a folder, not a symbolic link). Errors count as false.
bool isRegularFile(const std::filesystem::path& path);
// Anything at all is there (file, folder, link). Errors count as absent. Call it as
// vandrel::exists: with a std::filesystem::path argument the unqualified name is ambiguous.
bool exists(const std::filesystem::path& path);

// The temporary sibling a file is written under before it takes its final name:
// stem + "." + a fresh random number + ".tmp", in the folder of `finalPath`.
std::filesystem::path temporarySibling(const std::filesystem::path& finalPath, const std::string& stem);

// Writes the bytes under a temporary sibling (named after `stem`, by default the final file
// name), flushes them to disk and renames the file onto `finalPath`, so a reader (or a power
// cut) sees the old file or the new one, never a torn one.
bool replaceFileAtomically(const std::filesystem::path& finalPath, const std::string& bytes,
                           const std::string& stem = {});
// Writes the bytes to `temporary` (which must not exist) with the given permissions, flushes
// them to disk, then links the file as `target`, which fails when anything is there already,
// and flushes the folder. The temporary file is removed in every case, so a failure leaves
// nothing behind and never touches an existing `target`.
bool writeNewFile(const std::filesystem::path& target, const std::filesystem::path& temporary,
                  const std::string& bytes, mode_t mode = 0644);
// Writes the bytes under a temporary sibling and links it as `finalPath` unless that exists;
// the temporary file is always removed. The caller reads the final file to learn what it holds.
void createFileOnce(const std::filesystem::path& finalPath, const std::string& bytes);

// Removes the folder's temporary files of ours (as temporarySibling and the replays name them)
// last written more than a minute ago: what a save killed half-way left behind. A save still
// running in another instance is younger than that.
void removeStaleTemporaries(const std::filesystem::path& folder);
// The same for the folders that saves write into, "maps" and "replays"; run at start-up.
void removeStaleSaveTemporaries();

struct FolderEntry {
    std::filesystem::path path;  // full path
    bool regularFile = false;    // not following links
    bool folder = false;
    std::optional<std::filesystem::file_time_type> lastWrite;
};
// The entries of a folder ("." and ".." never appear), or none when listing failed anywhere.
std::optional<std::vector<FolderEntry>> listFolder(const std::filesystem::path& folder);

}  // namespace vandrel
