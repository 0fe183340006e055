/*
 * Asks Windows for the program's path, doubling the buffer until it fits.
 */
#include "platform/own_folder.h"

#include <windows.h>

#include <string>

namespace vandrel {

std::filesystem::path ownFolder() {
    std::wstring name(MAX_PATH, L'\0');
    while (true) {
        const DWORD got = GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
        if (got == 0) return {};
        // A path cut short returns the whole buffer size, so only less is complete.
        if (got < name.size()) {
            name.resize(got);
            return std::filesystem::path(name).parent_path();
        }
        if (name.size() >= 32768) return {};
        name.resize(name.size() * 2);
    }
}

}  // namespace vandrel
