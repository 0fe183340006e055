// The database a server test runs on: an SQLite file in the test's folder, or, when the
// test program runs under with_postgres.sh (VANDREL_TEST_POSTGRES names its throwaway server),
// a schema of its own in that PostgreSQL database, made fresh for each test.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vandrel::test {

bool testingOnPostgres();

// The target for openStore (or vandrel-workshop --database), fresh for this test.
std::string freshTestDatabase(const std::filesystem::path& folder);

// What vandrel-workshop is given besides its data folder: nothing for the SQLite file there,
// or --database with a fresh PostgreSQL schema.
std::vector<std::string> workshopDatabaseArgs(const std::filesystem::path& folder);

// Runs a statement without values straight on the test's database, besides the store.
void runOnTestDatabase(const std::string& target, const std::string& sql);

// Runs a statement without values on a PostgreSQL database given by its URL.
void runOnPostgres(const std::string& url, const std::string& sql);

// The first value of the first row a query gives on the test's database ("" when none).
std::string firstValueOnTestDatabase(const std::string& target, const std::string& sql);

// Every value the test's database holds, as text (the rows of every table, or the files).
std::string everythingStored(const std::string& target);

}  // namespace vandrel::test
