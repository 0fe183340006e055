// Writing a file that must never replace one already there.
#pragma once

#include <filesystem>
#include <string>

namespace vandrel {

// Writes the bytes to `temporary` (which must not exist), flushes them to disk, then links the
// file as `target`, which fails when anything is there already, and flushes the folder. The
// temporary file is removed in every case, so a failure leaves nothing behind and never touches
// an existing `target`.
bool writeNewFile(const std::filesystem::path& target, const std::filesystem::path& temporary,
                  const std::string& bytes);

}  // namespace vandrel
