// What the data folder's operations share on every system; the file system calls themselves
// are in data_folder_posix.cpp and data_folder_windows.cpp.
#include "storage/data_folder.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "mapgen/map_spec.h"
#include "platform/local_data.h"
#include "platform/regular_file.h"

namespace vandrel {

namespace fs = std::filesystem;

namespace {

constexpr auto kStaleAfter = std::chrono::minutes(1);

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "<name>.<random>.tmp" or "<milliseconds>-<random>.tmp", the random part up to ten digits.
bool isOurTemporaryName(const std::string& name) {
    constexpr std::string_view suffix = ".tmp";
    if (name.size() <= suffix.size() || !name.ends_with(suffix)) return false;
    const std::string_view stem(name.data(), name.size() - suffix.size());
    size_t digits = 0;
    while (digits < stem.size() && isDigit(stem[stem.size() - 1 - digits])) ++digits;
    if (digits == 0 || digits > 10 || digits + 2 > stem.size()) return false;
    const char separator = stem[stem.size() - 1 - digits];
    return separator == '.' || separator == '-';
}

}  // namespace

fs::path DataFolder::path(const std::string& relativeName) {
    auto folder = dataFolderPath();
    if (!folder) return {};
    return *folder / relativeName;
}

bool touchFile(const fs::path& path) {
    if (path.empty()) return false;
    const fs::path parent = path.parent_path();
    if (!parent.empty() && !createFolders(parent)) return false;
    std::FILE* file = openRegularFile(path, FileUse::Appending);
    return file != nullptr && std::fclose(file) == 0;
}

fs::path temporarySibling(const fs::path& finalPath, const std::string& stem) {
    std::string name = stem.empty() ? finalPath.filename().string() : stem;
    return finalPath.parent_path() / (name + "." + std::to_string(newMapSeed()) + ".tmp");
}

void createFileOnce(const fs::path& finalPath, const std::string& bytes) {
    if (finalPath.empty()) return;
    const fs::path parent = finalPath.parent_path();
    if (!parent.empty() && !createFolders(parent)) return;
    // Owner-only from the first instant: the content may be a credential.
    writeNewFile(finalPath, temporarySibling(finalPath, {}), bytes, 0600);
}

void removeStaleTemporaries(const fs::path& folder) {
    const std::optional<std::vector<FolderEntry>> entries = listFolder(folder);
    if (!entries) return;
    const fs::file_time_type staleBefore = fs::file_time_type::clock::now() - kStaleAfter;
    for (const FolderEntry& entry : *entries) {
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

}  // namespace vandrel
