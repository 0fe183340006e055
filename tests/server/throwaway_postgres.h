// A throwaway PostgreSQL server for one test (scripts/throwaway-postgres.sh in a temporary
// folder), stopped when the test ends. Tests skip, saying why, where PostgreSQL is missing.
#pragma once

#include <filesystem>
#include <string>

namespace vandrel::test {

bool postgresInstalled();
// A fresh folder for this test under the temporary folder, with a name short enough for the
// database's Unix socket inside it.
std::filesystem::path shortTestFolder(const std::string& prefix);
// Runs a script of the repository's scripts folder; its standard output ("" on failure).
std::string runScript(const std::string& commandLine);

class ThrowawayPostgres {
public:
    explicit ThrowawayPostgres(std::filesystem::path folder);
    ~ThrowawayPostgres();
    ThrowawayPostgres(const ThrowawayPostgres&) = delete;
    ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;
    const std::string& url() const { return url_; }  // empty when it did not start

private:
    std::filesystem::path folder_;
    std::string url_;
};

}  // namespace vandrel::test
