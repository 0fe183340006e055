/*
 * Loads the pilot key from its file and, when asked to, has the file made first. The new id is
 * never returned directly: loadKey reads the file back, so the caller gets the key that is really
 * stored.
 */
#include "storage/pilot_profile.h"

#include <fstream>

#include "platform/random_source.h"
#include "storage/data_folder.h"

namespace vandrel {
namespace {

constexpr size_t kKeyLength = 32;

bool isKeyDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Exactly 32 key digits and then the end of the file; anything else reads as no key.
std::string readKeyFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string key(kKeyLength, '\0');
    if (!in.read(key.data(), std::streamsize(kKeyLength)) || in.gcount() != std::streamsize(kKeyLength))
        return {};
    // The 32 characters must be the whole file: even a newline after them makes the key read as
    // empty.
    if (in.peek() != std::ifstream::traits_type::eof() || in.bad()) return {};
    for (char c : key)
        if (!isKeyDigit(c)) return {};
    return key;
}

}  // namespace

std::string PilotProfile::loadKey(bool create) {
    const std::filesystem::path path = DataFolder::path("pilot.key");
    if (path.empty()) return {};
    if (vandrel::exists(path)) return readKeyFile(path);
    if (!create) return {};
    createFileOnce(path, makeRandomId());
    return readKeyFile(path);
}

}  // namespace vandrel
