/*
 * Loads the pilot key from its file in the data folder, creating that file on request, and can
 * tighten the file's access; no key is kept in memory between calls.
 */
#include "storage/pilot_profile.h"

#include "platform/random_source.h"
#include "platform/regular_file.h"
#include "storage/data_folder.h"

namespace vandrel {
namespace {

constexpr size_t kKeyLength = 32;

bool isKeyDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Exactly 32 key digits and then the end of the file; anything else reads as no key.
std::string readKeyFile(const std::filesystem::path& path) {
    const std::optional<std::string> key = readRegularFile(path, kKeyLength);
    if (!key || key->size() != kKeyLength) return {};
    for (char c : *key)
        if (!isKeyDigit(c)) return {};
    return *key;
}

}  // namespace

std::string PilotProfile::loadKey(bool create) {
    const std::filesystem::path path = DataFolder::path("pilot.key");
    if (path.empty()) return {};
    if (vandrel::exists(path)) return readKeyFile(path);
    if (!create) return {};
    createFileOnce(path, makeRandomId());
    // The file is read back instead of returning the new id, because createFileOnce keeps a key
    // another instance made first and reports no result.
    return readKeyFile(path);
}

bool PilotProfile::makeKeyOwnerOnly() {
    const std::filesystem::path path = DataFolder::path("pilot.key");
    return !path.empty() && makeOwnerOnly(path) == OwnerOnly::Tightened;
}

}  // namespace vandrel
