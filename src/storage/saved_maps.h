// Saved maps: one small file per map in the data folder's "maps", holding the map's code.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "mapgen/map_spec.h"

namespace vandrel {

// The file name of a map without ".vndmap": its settings code, or "VA1-"/"VA2-" and the
// 64-bit FNV-1a hash of its listing code.
std::string mapFileName(const MapSpec& map);
// True when the "maps" folder now holds this map.
bool saveMap(const MapSpec& map);
std::optional<MapSpec> readMapFile(const std::filesystem::path& path);
bool holdsSameMap(const std::filesystem::path& path, const MapSpec& map);
// Newest first, equal times by code; none when the folder could not be listed.
std::optional<std::vector<MapSpec>> listSavedMaps();

}  // namespace vandrel
