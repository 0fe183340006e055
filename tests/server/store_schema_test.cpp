// The database's schema version: an older database is brought up to this version with its
// data kept; a newer one is refused.
#include <gtest/gtest.h>

#include "../platform/test_folder.h"
#include "server/store.h"
#include "test_database.h"

namespace vandrel {
namespace {

TEST(StoreSchema, AFirstVersionDatabaseGainsThePilotsTablesAndKeepsItsRows) {
    const std::string path = test::freshTestDatabase(test::freshTestFolder("vandrel-store-schema"));
    Store store;
    ASSERT_EQ(openStore(store, path), "");
    // Writes to the store go between beginRequest and commitRequest; the presence row must be
    // committed before the store is closed, or there would be nothing to keep.
    ASSERT_TRUE(beginRequest(store));
    ASSERT_TRUE(recordHello(store, "run", "key", 1000));
    ASSERT_TRUE(commitRequest(store));
    closeStore(store);
    // What the first version left: no pilots, friends, mail or results.
    test::runOnTestDatabase(path, "DROP TABLE pilots; DROP TABLE friend_links; DROP TABLE mail; DROP TABLE bests; DROP TABLE board_totals;"
                          "DROP TABLE service_clock; UPDATE schema_version SET version = 1;");

    // The old database is made by cutting down a new one, so this call is what has to add the
    // dropped tables again.
    ASSERT_EQ(openStore(store, path), "");
    // The HELLO was at 1000, so at 30000 it is 29 seconds old and the kept row still counts as
    // online.
    EXPECT_TRUE(pilotOnline(store, "key", 30000));
    ASSERT_TRUE(beginRequest(store));
    PilotRow pilot{0, "12345678", "Ace"};
    // The pilot is inserted before its result, because storeBest is given the id the pilot has
    // after that call.
    EXPECT_TRUE(insertPilot(store, "key", pilot));
    EXPECT_TRUE(storeBest(store, pilot.id, {1, 1, 1}, {5, 5}, 100, 1000));
    ASSERT_TRUE(commitRequest(store));
    EXPECT_EQ(pilotByCode(store, "12345678")->name, "Ace");
    closeStore(store);

    // A version far above any this code knows must be refused.
    test::runOnTestDatabase(path, "UPDATE schema_version SET version = 99;");
    EXPECT_NE(openStore(store, path).find("newer server"), std::string::npos);
}

TEST(StoreSchema, ASecondVersionDatabaseGainsTheServiceClock) {
    const std::string path = test::freshTestDatabase(test::freshTestFolder("vandrel-store-schema"));
    Store store;
    ASSERT_EQ(openStore(store, path), "");
    closeStore(store);
    test::runOnTestDatabase(path, "DROP TABLE service_clock; UPDATE schema_version SET version = 2;");
    ASSERT_EQ(openStore(store, path), "");
    ASSERT_TRUE(beginRequest(store));
    const auto clock = loadServiceClock(store);
    ASSERT_TRUE(clock);
    // A clock that has not beaten yet reads -1, which keeps it apart from a beat at time 0.
    EXPECT_EQ(clock->beatMs, -1);
    // The new beat can be read back within the same request, before the commit.
    EXPECT_TRUE(beatServiceClock(store, 5000, 2000));
    EXPECT_EQ(loadServiceClock(store)->beatMs, 5000);
    ASSERT_TRUE(commitRequest(store));
    closeStore(store);
}

}  // namespace
}  // namespace vandrel
