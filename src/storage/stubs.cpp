// Placeholder bodies until storage is written: storage behaves as unavailable.
#include "storage/data_folder.h"
#include "storage/saved_maps.h"
#include "storage/settings.h"

namespace vandrel {

// Answers every storage call as a failure or with nothing: paths and names are empty, writes
// report false and lookups find nothing. loadSettings still gives usable values, the defaults of
// PlaySettings. The settings and saved-map functions here have the same signatures as those in
// settings.cpp and saved_maps.cpp, so a program can link either these bodies or those, not both.
std::filesystem::path DataFolder::path(const std::string&) { return {}; }
bool touchFile(const std::filesystem::path&) { return false; }
bool removeFile(const std::filesystem::path&) { return false; }
bool isRegularFile(const std::filesystem::path&) { return false; }
bool exists(const std::filesystem::path&) { return false; }
std::filesystem::path temporarySibling(const std::filesystem::path&, const std::string&) { return {}; }
bool replaceFileAtomically(const std::filesystem::path&, const std::string&, const std::string&) { return false; }
void createFileOnce(const std::filesystem::path&, const std::string&) {}
std::optional<std::vector<FolderEntry>> listFolder(const std::filesystem::path&) { return std::nullopt; }
PlaySettings loadSettings() { return {}; }
bool saveSetting(Setting, bool) { return false; }
std::string mapFileName(const MapSpec&) { return {}; }
bool saveMap(const MapSpec&) { return false; }
std::optional<MapSpec> readMapFile(const std::filesystem::path&) { return std::nullopt; }
bool holdsSameMap(const std::filesystem::path&, const MapSpec&) { return false; }
// No value stands for a folder that could not be listed; an empty vector would mean that nothing
// is saved.
std::optional<std::vector<MapSpec>> listSavedMaps() { return std::nullopt; }

}  // namespace vandrel
