/*
 * Gives tests one way to make, change and read their database on SQLite or PostgreSQL, chosen by
 * an environment variable at each call. A target is a file path in the first case and a connection
 * URL in the second, so it must be used under the same setting it was made with. These calls open
 * their own connection, apart from the store's.
 */
#include "test_database.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>

#include "../platform/test_folder.h"

namespace vandrel::test {

namespace {

std::string postgresBase() {
    // Unset and empty mean the same: run on SQLite.
    const char* url = std::getenv("VANDREL_TEST_POSTGRES");
    return url ? url : "";
}

// Runs a statement without values on a fresh connection; the rows' first columns.
std::vector<std::string> query(const std::string& target, const std::string& sql) {
    std::vector<std::string> values;
    PGconn* pg = PQconnectdb(target.c_str());
    EXPECT_EQ(PQstatus(pg), CONNECTION_OK) << PQerrorMessage(pg);
    PGresult* result = PQexec(pg, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    // Both outcomes are fine, as the statement may change something or return rows.
    EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) << sql << ": " << PQresultErrorMessage(result);
    for (int row = 0; row < PQntuples(result); ++row) values.push_back(PQgetvalue(result, row, 0));
    PQclear(result);
    PQfinish(pg);
    return values;
}

}  // namespace

bool testingOnPostgres() { return !postgresBase().empty(); }

std::string freshTestDatabase(const std::filesystem::path& folder) {
    if (!testingOnPostgres()) return (folder / "workshop.sqlite3").string();
    static int made = 0;
    // The process number keeps test programs running side by side apart, and the counter does so
    // for databases within one, as in t4711_2.
    const std::string schema = "t" + std::to_string(getpid()) + "_" + std::to_string(++made);
    // A schema left by an earlier process with the same number is dropped first.
    query(postgresBase(), "DROP SCHEMA IF EXISTS " + schema + " CASCADE; CREATE SCHEMA " + schema);
    const std::string base = postgresBase();
    // %3D is an equals sign encoded for the URL. Every connection made with this URL then finds
    // its tables in the test's schema, with no schema named in the statements.
    return base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

std::vector<std::string> workshopDatabaseArgs(const std::filesystem::path& folder) {
    if (!testingOnPostgres()) return {};
    return {"--database", freshTestDatabase(folder)};
}

void runOnPostgres(const std::string& url, const std::string& sql) { query(url, sql); }

void runOnTestDatabase(const std::string& target, const std::string& sql) {
    if (testingOnPostgres()) {
        query(target, sql);
        return;
    }
    sqlite3* db = nullptr;
    // Stops here on failure, which gtest allows only in functions returning void; the function
    // below has to use EXPECT.
    ASSERT_EQ(sqlite3_open(target.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::string firstValueOnTestDatabase(const std::string& target, const std::string& sql) {
    if (testingOnPostgres()) {
        const auto values = query(target, sql);
        return values.empty() ? std::string() : values.front();
    }
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(target.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db);
    std::string value;
    if (st && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The statement goes first, since sqlite3_close refuses a connection that still has one open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
}

std::string everythingStored(const std::string& target) {
    if (!testingOnPostgres()) {
        std::string bytes;
        // The whole folder is read, so files SQLite keeps beside the database are searched too.
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(target).parent_path()))
            bytes += readText(entry.path());
        return bytes;
    }
    std::string text;
    // current_schema() is the test's own schema, by the search path in the URL; each row is then
    // cast to one text.
    for (const std::string& table :
         query(target, "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()"))
        for (const std::string& row : query(target, "SELECT t::text FROM \"" + table + "\" t")) text += row + "\n";
    return text;
}

}  // namespace vandrel::test
