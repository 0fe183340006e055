// What the regular-file readers share on every system; the opening itself is in
// regular_file_posix.cpp and regular_file_windows.cpp.
#include "platform/regular_file.h"

#include <algorithm>
#include <cstdint>

namespace vandrel {

namespace {

// Up to `limit` bytes; false on a read error.
bool readUpTo(std::FILE* file, size_t limit, std::string& bytes) {
    char buffer[65536];
    while (bytes.size() < limit) {
        const size_t want = std::min(sizeof buffer, limit - bytes.size());
        const size_t n = std::fread(buffer, 1, want, file);
        bytes.append(buffer, n);
        if (n < want) return std::ferror(file) == 0;
    }
    return true;
}

std::optional<std::string> readStart(const std::filesystem::path& path, size_t count) {
    std::FILE* file = openRegularFile(path, FileUse::Reading);
    if (file == nullptr) return std::nullopt;
    std::string bytes;
    const bool ok = readUpTo(file, count, bytes);
    std::fclose(file);
    if (!ok) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::string> readRegularFile(const std::filesystem::path& path, size_t maxBytes) {
    // One byte more than allowed tells a file at the limit from a longer one.
    const size_t count = maxBytes == SIZE_MAX ? SIZE_MAX : maxBytes + 1;
    std::optional<std::string> bytes = readStart(path, count);
    if (bytes && bytes->size() > maxBytes) return std::nullopt;
    return bytes;
}

std::optional<std::string> readRegularFileStart(const std::filesystem::path& path, size_t count) {
    return readStart(path, count);
}

}  // namespace vandrel
