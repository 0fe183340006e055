// A copy of a serving SQLite database, taken with SQLite's online backup: one read
// transaction of the live file (write-ahead log included), so the copy is the database as of
// one moment while the servers go on writing.
#pragma once

#include <string>

namespace vandrel {

// Copies the database at `from` into `to` (written beside it first, checked, then renamed
// onto it); "" on success, else what went wrong.
std::string backupDatabase(const std::string& from, const std::string& to);

}  // namespace vandrel
