// A service on a database in a fresh temporary folder, driven with a clock the test sets.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../platform/test_folder.h"
#include "reply_view.h"
#include "test_database.h"
#include "server/service.h"

namespace vandrel::test {

class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { closeStore(service.store); }

    std::string send(const std::string& line, const std::string& address = "127.0.0.1") {
        return handleRequest(service, line, address, now);
    }
    // The reply's words; every online reply must also read with the game's own reply reader.
    ReplyView ask(const std::string& line, const std::string& address = "127.0.0.1");
    // The stored text of the ticket's room ("" when there is none).
    std::string storedRoom(const std::string& ticket);

    // A private room of `humans` players (tickets hexId(1..humans)) on a fixed generated map, started.
    std::string startPrivateRoom(int humans, int aiRivals, bool live, int planets = 12);

    std::set<std::string> privateTickets;  // tickets that asked for a private room
    std::filesystem::path folder;
    std::string database;  // what openStore was given
    Service service;
    int64_t now = 1'700'000'000'000;
};

}  // namespace vandrel::test
