/*
 * Gives each service test a fresh database and a way to send request lines as several players.
 * Replies to ask are checked with the online reader and then handed back as a ReplyView. The
 * fixture remembers which tickets joined or created a room by code, because the reader has to be
 * told that about later replies too.
 */
#include "service_fixture.h"

#include "ai/rival_ai.h"
#include "mapgen/map_spec.h"
#include "protocol/online_messages.h"
#include "server/stored_id.h"

namespace vandrel::test {

void ServiceFixture::SetUp() {
    installRivalAi();
    folder = freshTestFolder("vandrel-workshop");
    database = freshTestDatabase(folder);
    ASSERT_EQ(openStore(service.store, database), "");
}

ReplyView ServiceFixture::ask(const std::string& line, const std::string& address) {
    const std::string reply = send(line, address);
    const std::string verb = line.substr(0, line.find(' '));
    // A ticket is 32 characters after the verb and one space, hence the 33. Shorter lines get an
    // empty ticket.
    const std::string ticket = line.size() >= verb.size() + 33 ? line.substr(verb.size() + 1, 32) : "";
    // This has to come before the reply is read, as the answer to JOIN or CREATE already counts as
    // private.
    if (verb == "JOIN" || verb == "CREATE") privateTickets.insert(ticket);
    if (verb != "HELLO" && verb != "BYE" && verb != "LEAVE") {
        const auto read = readOnlineReply(reply, privateTickets.count(ticket) > 0);
        EXPECT_TRUE(read) << read.error << " reading the reply to " << line << ":\n" << reply;
    }
    return viewReply(reply);
}

std::string ServiceFixture::storedRoom(const std::string& ticket) {
    const auto room = loadRoomByTicket(service.store, storedIdOf(ticket));
    return room ? writeRoom(*room) : std::string();
}

// Player 1 creates the room and starts it once players 2 to humans have joined, so their tickets
// are hexId(1) to hexId(humans). Returns the room code.
std::string ServiceFixture::startPrivateRoom(int humans, int aiRivals, bool live, int planets) {
    MapSettings settings = defaultMapSettings();
    settings.seed = 20261221;  // a fixed map, so whole matches play the same every run
    settings.planetCount = planets;
    settings.mode = live ? MatchMode::RealTime : MatchMode::TurnBased;
    const ReplyView created = ask("CREATE " + hexId(1) + " map " + MapSpec::fromSettings(settings).code() + " " +
                                  std::to_string(aiRivals) + " 1 lobby Host");
    EXPECT_TRUE(created.ok()) << created.error();
    for (int i = 2; i <= humans; ++i)
        EXPECT_TRUE(ask("JOIN " + hexId(i) + " " + created.code() + " lobby").ok());
    const ReplyView started = ask("START " + hexId(1));
    EXPECT_EQ(started.status(), "playing");
    return created.code();
}

}  // namespace vandrel::test
