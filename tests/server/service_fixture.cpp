#include "service_fixture.h"

#include "ai/rival_ai.h"

namespace vandrel::test {

void ServiceFixture::SetUp() {
    installRivalAi();
    folder = freshTestFolder("vandrel-workshop");
    ASSERT_EQ(openStore(service.store, (folder / "workshop.sqlite3").string()), "");
}

std::string ServiceFixture::storedRoom(const std::string& ticket) {
    const auto room = loadRoomByTicket(service.store, ticket);
    return room ? writeRoom(*room) : std::string();
}

std::string ServiceFixture::startPrivateRoom(int humans, int aiRivals, bool live, int planets) {
    const ReplyView created = ask("CREATE " + hexId(1) + " random " + std::to_string(planets) + " 0 50 " +
                                  std::to_string(aiRivals) + " 1" + (live ? " live" : "") + " lobby Host");
    EXPECT_TRUE(created.ok()) << created.error();
    for (int i = 2; i <= humans; ++i)
        EXPECT_TRUE(ask("JOIN " + hexId(i) + " " + created.code() + " lobby").ok());
    const ReplyView started = ask("START " + hexId(1));
    EXPECT_EQ(started.status(), "playing");
    return created.code();
}

}  // namespace vandrel::test
