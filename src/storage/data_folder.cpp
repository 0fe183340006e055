// What the data folder's operations share on every system; the file system calls themselves
// are in data_folder_posix.cpp and data_folder_windows.cpp.
#include "storage/data_folder.h"

#include <string>

#include "mapgen/map_spec.h"
#include "platform/local_data.h"

namespace vandrel {

namespace fs = std::filesystem;

fs::path DataFolder::path(const std::string& relativeName) {
    auto folder = dataFolderPath();
    if (!folder) return {};
    return *folder / relativeName;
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

}  // namespace vandrel
