// Opening the data folder's files as what they must be: a regular file reached without a
// final symbolic link, opened without waiting. A FIFO, socket or device put in a file's place
// would block a plain open or read for ever; a link would send a write somewhere else. Every
// reader and writer of the data folder goes through here, and anything that is not a regular
// file reads as missing.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace vandrel {

enum class FileUse {
    Reading,    // an existing file
    Appending,  // created empty when missing; the content kept
    Rewriting,  // created when missing; emptied when there
};

// The open file, or none when the path is empty, missing (for reading), a link, not a regular
// file or cannot be opened. A file created here gets `createMode` (narrowed by the umask).
std::FILE* openRegularFile(const std::filesystem::path& path, FileUse use, unsigned createMode = 0666);

// The whole file, or none as above and when it holds more than maxBytes.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, size_t maxBytes);
// At most the first `count` bytes of the file, or none as above.
std::optional<std::string> readRegularFileStart(const std::filesystem::path& path, size_t count);

enum class OwnerOnly { Already, Tightened, Failed };
// Makes the regular file readable and writable by its owner only, as a credential must be.
// Tightened when others could read or write it before.
OwnerOnly makeOwnerOnly(const std::filesystem::path& path);

}  // namespace vandrel
