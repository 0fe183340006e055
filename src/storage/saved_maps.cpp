/*
 * Stores each map as one line of code in its own file and reads such files back. Saving derives
 * the file name from the map and accepts an existing file only if it parses to the same map code.
 * Listing parses the files with the map extension again, leaves out those that do not yield a map,
 * and sorts the rest by write time.
 */
#include "storage/saved_maps.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <utility>

#include "platform/regular_file.h"
#include "storage/data_folder.h"

namespace vandrel {

namespace fs = std::filesystem;

namespace {

constexpr size_t maxMapFileBytes = 3002;
const char* const mapExtension = ".vndmap";

// The result becomes part of file names, so changing it would make maps already saved be looked
// for under other names. Bytes are taken as unsigned so that values above 0x7f do not sign-extend.
uint64_t fnv1a64(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

fs::path mapsFolder() { return DataFolder::path("maps"); }

}  // namespace

std::string mapFileName(const MapSpec& map) {
    if (map.generated) return map.code();
    std::string listing = map.listingCode();
    return listing.substr(0, 3) + "-" + std::to_string(fnv1a64(listing));
}

bool saveMap(const MapSpec& map) {
    fs::path folder = mapsFolder();
    if (folder.empty()) return false;
    if (!createFolders(folder)) return false;
    removeStaleTemporaries(folder);
    std::string name = mapFileName(map);
    fs::path target = folder / (name + mapExtension);
    // Whatever holds the name already is kept: the same map means saved, anything else (a
    // different map with the same hash) means this one cannot be saved.
    if (vandrel::exists(target)) return holdsSameMap(target, map);
    if (replaceFileAtomically(target, map.code() + "\n", name)) return true;
    // Another instance may have saved the same map at the same moment.
    return holdsSameMap(target, map);
}

std::optional<MapSpec> readMapFile(const fs::path& path) {
    auto bytes = readRegularFile(path, maxMapFileBytes);
    if (!bytes || bytes->empty()) return std::nullopt;
    std::string line = *bytes;
    size_t end = line.find('\n');
    if (end != std::string::npos) {
        // For "ABC\n" the newline is at 3 and the size is 4, so it passes; "ABC\n\n" has size 5
        // and is rejected.
        if (end + 1 != line.size()) return std::nullopt;  // a second line, even an empty one
        line.resize(end);
    }
    // Runs after the newline is cut, so a file ending in "\r\n" reads the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return parseMapCode(line);
}

bool holdsSameMap(const fs::path& path, const MapSpec& map) {
    auto stored = readMapFile(path);
    // Comparing parsed codes rather than bytes ignores line-ending differences; an unreadable file
    // never matches.
    return stored && stored->code() == map.code();
}

std::optional<std::vector<MapSpec>> listSavedMaps() {
    fs::path folder = mapsFolder();
    if (folder.empty()) return std::nullopt;
    // No folder yet means nothing saved, which is an empty list and not a failure.
    if (!vandrel::exists(folder)) return std::vector<MapSpec>{};
    auto entries = listFolder(folder);
    if (!entries) return std::nullopt;

    struct Found {
        fs::file_time_type lastWrite;
        std::string code;
        MapSpec map;
    };
    std::vector<Found> found;
    for (const FolderEntry& entry : *entries) {
        if (entry.path.extension() != mapExtension) continue;
        auto map = readMapFile(entry.path);
        if (!map) continue;
        std::optional<fs::file_time_type> lastWrite = entry.lastWrite;
        if (!lastWrite) {
            std::error_code error;
            auto asked = fs::last_write_time(entry.path, error);
            // A file whose time cannot be read is skipped without failing the whole listing.
            if (error) continue;
            lastWrite = asked;
        }
        std::string code = map->code();
        found.push_back({*lastWrite, std::move(code), std::move(*map)});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.lastWrite != b.lastWrite) return a.lastWrite > b.lastWrite;
        return a.code < b.code;
    });
    std::vector<MapSpec> maps;
    maps.reserve(found.size());
    for (Found& f : found) maps.push_back(std::move(f.map));
    return maps;
}

}  // namespace vandrel
