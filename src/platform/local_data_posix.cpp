/*
 * Builds the path from environment variables alone, taking the first usable one; nothing is
 * created or checked on disk.
 */
#include "platform/local_data.h"

#include <cstdlib>
#include <string_view>

namespace vandrel {

namespace {

std::optional<std::string_view> variable(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, which also makes front() valid on the value returned
    // here.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string_view(value);
}

}  // namespace

std::optional<std::filesystem::path> localDataBase() {
    if (auto base = variable("LOCALAPPDATA")) return std::filesystem::path(*base);
    if (auto xdg = variable("XDG_DATA_HOME"); xdg && xdg->front() == '/')
        return std::filesystem::path(*xdg);
    // HOME=/home/a gives /home/a/.local/share.
    if (auto home = variable("HOME")) return std::filesystem::path(*home) / ".local" / "share";
    return std::nullopt;
}

std::optional<std::filesystem::path> dataFolderPath() {
    auto base = localDataBase();
    if (!base) return std::nullopt;
    return *base / "Vandrel";
}

}  // namespace vandrel
