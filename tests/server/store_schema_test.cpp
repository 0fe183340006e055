// The database's schema version: an older database is brought up to this version with its
// data kept; a newer one is refused.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "../platform/test_folder.h"
#include "server/store.h"

namespace vandrel {
namespace {

bool run(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

TEST(StoreSchema, AFirstVersionDatabaseGainsThePilotsTablesAndKeepsItsRows) {
    const std::string path = (test::freshTestFolder("vandrel-store-schema") / "workshop.sqlite3").string();
    Store store;
    ASSERT_EQ(openStore(store, path), "");
    ASSERT_TRUE(beginRequest(store));
    ASSERT_TRUE(recordHello(store, "run", "key", 1000));
    ASSERT_TRUE(commitRequest(store));
    closeStore(store);
    // What the first version left: no pilots, friends, mail or results.
    ASSERT_TRUE(run(path, "DROP TABLE pilots; DROP TABLE friend_links; DROP TABLE mail; DROP TABLE bests; DROP TABLE board_totals;"
                          "UPDATE schema_version SET version = 1;"));

    ASSERT_EQ(openStore(store, path), "");
    EXPECT_TRUE(pilotOnline(store, "key", 30000));
    ASSERT_TRUE(beginRequest(store));
    PilotRow pilot{0, "12345678", "Ace"};
    EXPECT_TRUE(insertPilot(store, "key", pilot));
    EXPECT_TRUE(storeBest(store, pilot.id, {1, 1, 1}, {5, 5}, 100, 1000));
    ASSERT_TRUE(commitRequest(store));
    EXPECT_EQ(pilotByCode(store, "12345678")->name, "Ace");
    closeStore(store);

    ASSERT_TRUE(run(path, "UPDATE schema_version SET version = 99;"));
    EXPECT_NE(openStore(store, path).find("newer server"), std::string::npos);
}

}  // namespace
}  // namespace vandrel
