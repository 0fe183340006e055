// Where the game keeps its per-user files.
#pragma once

#include <filesystem>
#include <optional>

namespace vandrel {

// The per-user local data base folder: LOCALAPPDATA when set, else (not on Windows)
// XDG_DATA_HOME when set and absolute, else $HOME/.local/share. None when none of them is
// usable: storage is then unavailable.
std::optional<std::filesystem::path> localDataBase();

// The game's data folder, "Vandrel" inside the base folder; none without a base.
std::optional<std::filesystem::path> dataFolderPath();

}  // namespace vandrel
