#include "platform/local_data.h"

#include <windows.h>

#include <string>

namespace vandrel {

// Read wide, so a user folder with letters outside the ANSI code page still works.
std::optional<std::filesystem::path> localDataBase() {
    const DWORD size = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
    if (size <= 1) return std::nullopt;
    std::wstring value(size, L'\0');
    const DWORD got = GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), size);
    if (got == 0 || got >= size) return std::nullopt;
    value.resize(got);
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> dataFolderPath() {
    auto base = localDataBase();
    if (!base) return std::nullopt;
    return *base / "Vandrel";
}

}  // namespace vandrel
