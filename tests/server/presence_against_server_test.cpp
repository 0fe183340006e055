// The game's own presence client and transport against the real server over loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../platform/test_folder.h"
#include "net/presence_client.h"
#include "platform/clock.h"
#include "reply_view.h"
#include "server/store.h"
#include "server/stored_id.h"
#include "workshop_process.h"

namespace vandrel::test {
namespace {

// Polls the condition every 20 ms for at most 10 s.
template <class Condition>
bool eventually(Condition condition) {
    const int64_t end = monotonicMilliseconds() + 10000;
    while (monotonicMilliseconds() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

TEST(PresenceAgainstServerTest, GreetingAnnouncesTheNewerVersionAndGoodbyeGoesOffline) {
    const auto folder = freshTestFolder("vandrel-workshop-presence");
    WorkshopProcess server(folder / "data", {"--client-version", "0.31.0"});
    ASSERT_TRUE(server.start()) << server.output();
    ServerTarget target;
    target.endpoint = {"127.0.0.1", server.port(), false, false, "/vandrel/v1"};
    PresenceClient presence("0.30.0", target);
    const std::string key = hexId(77);
    std::string notice;
    EXPECT_TRUE(eventually([&] {
        presence.update(monotonicMilliseconds(), key);
        notice = presence.takeUpdateNotice(true);
        return !notice.empty();
    }));
    EXPECT_EQ(notice, "0.31.0");

    Store store;  // a second connection on the server's database, as a second server would have
    ASSERT_EQ(openStore(store, (folder / "data" / "workshop.sqlite3").string()), "");
    const auto online = [&] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return pilotOnline(store, storedIdOf(key), std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    };
    EXPECT_TRUE(online());
    presence.sayGoodbye();
    EXPECT_TRUE(eventually([&] { return !online(); }));
    closeStore(store);
}

}  // namespace
}  // namespace vandrel::test
