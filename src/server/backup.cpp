/*
 * Copies a live database into a partial file beside the target, checks that file, closes it and
 * only then renames it onto the target. The first failure fills the error text, which skips the
 * later steps and removes the partial file.
 */
#include "server/backup.h"

#include <sqlite3.h>

#include <filesystem>

namespace vandrel {

namespace {

std::string errorOf(sqlite3* db, const char* what) {
    // SQLite leaves the handle null when it could not allocate one, so there is no message to ask
    // it for.
    return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

// The copy's own check: "" when it reads whole.
std::string checkCopy(sqlite3* copy) {
    sqlite3_stmt* st = nullptr;
    std::string verdict = "the copy could not be checked";
    if (sqlite3_prepare_v2(copy, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // Runs on every path; finalizing a null statement does nothing.
    sqlite3_finalize(st);
    return verdict == "ok" ? std::string() : "the copy failed its check: " + verdict;
}

}  // namespace

std::string backupDatabase(const std::string& from, const std::string& to) {
    if (!std::filesystem::is_regular_file(from)) return "no database at " + from;
    const std::string partial = to + ".partial";
    std::error_code ignored;
    // Clears what an interrupted run may have left, so that the copy starts from a new file.
    std::filesystem::remove(partial, ignored);
    sqlite3* source = nullptr;
    sqlite3* copy = nullptr;
    std::string error;
    if (sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = errorOf(source, "cannot open the database");
    } else if (sqlite3_open_v2(partial.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = errorOf(copy, "cannot create the copy");
    } else {
        sqlite3_busy_timeout(source, 5000);
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
        if (!backup) {
            error = errorOf(copy, "cannot start the backup");
        } else {
            // Every page in one step: a single read transaction, which the servers' writes (to the
            // log) neither wait for nor restart.
            int rc = sqlite3_backup_step(backup, -1);
            // Busy and locked are worth another try: up to 100 more, with pauses that add up to
            // about 5 seconds. Other results end the loop at once.
            for (int tries = 0; (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && tries < 100; ++tries) {
                sqlite3_sleep(50);
                rc = sqlite3_backup_step(backup, -1);
            }
            sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE) error = std::string("the backup failed: ") + sqlite3_errstr(rc);
        }
        if (error.empty()) error = checkCopy(copy);
    }
    // Handles are closed even after a failed open, which can still leave one to release.
    sqlite3_close(source);
    // Closed before the rename, and a failed close counts as a failed backup.
    if (copy && sqlite3_close(copy) != SQLITE_OK && error.empty()) error = "cannot close the copy";
    if (error.empty()) {
        std::error_code ec;
        std::filesystem::rename(partial, to, ec);
        if (ec) error = "cannot move the copy to " + to + ": " + ec.message();
    }
    if (!error.empty()) std::filesystem::remove(partial, ignored);
    return error;
}

}  // namespace vandrel
