// The game's own clients over HTTPS: a cluster whose balancer ends TLS with a certificate of a
// test authority, and the game's presence and online channels, told to trust that authority
// alone, greet it and play a private room through it; a certificate of another authority is
// refused before any request reaches a server.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "../net/post_failure.h"
#include "../platform/test_folder.h"
#include "cluster_fixture.h"
#include "net/pending_request.h"
#include "net/presence_client.h"
#include "online_player.h"
#include "server/store.h"
#include "server/stored_id.h"

namespace vandrel::test {
namespace {

// In the folder: NAME-ca.pem, an authority, and NAME.pem, the certificate it signed for
// "localhost" and 127.0.0.1 followed by its key, as haproxy takes them.
bool makeAuthorityAndServer(const std::filesystem::path& folder, const std::string& name) {
    const std::string command = "bash " VANDREL_TEST_AUTHORITY_SCRIPT " '" + folder.string() + "' " + name;
    return std::system(command.c_str()) == 0;
}

// A field of the balancer's "show info" ("Name: value"); -1 when absent.
long infoField(const std::string& info, const std::string& name) {
    const size_t at = info.find("\n" + name + ": ");
    return at == std::string::npos ? -1 : std::atol(info.c_str() + at + name.size() + 3);
}

class GameOverTlsTest : public ClusterTest {
protected:
    void SetUp() override {
        ClusterTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::filesystem::create_directories(certificates);
        ASSERT_TRUE(makeAuthorityAndServer(certificates, "trusted") && makeAuthorityAndServer(certificates, "stranger"))
            << readText(certificates / "openssl.log");
        target.endpoint = {"localhost", port, true, false, "/vandrel/v1", (certificates / "trusted-ca.pem").string()};
    }
    std::string workshopLog() { return readText(folder / "workshop-1.log"); }
    bool pilotIsOnline(const std::string& pilotKey) {
        Store store;
        EXPECT_EQ(openStore(store, databaseUrl()), "");
        const bool online = pilotOnline(store, storedIdOf(pilotKey), databaseNowMs(store));
        closeStore(store);
        return online;
    }

    std::filesystem::path certificates = folder.parent_path() / "tls";
    ServerTarget target;
};

TEST_F(GameOverTlsTest, PresenceAndAPrivateRoomRunOverHttpsThroughTheBalancer) {
    startCluster(1, "--tls-cert " + (certificates / "trusted.pem").string());
    ASSERT_TRUE(clusterUp);
    const std::string status = runScript("workshop-cluster.sh status " + folder.string());
    EXPECT_NE(status.find("balancer running address 127.0.0.1:" + std::to_string(port) + " tls on " +
                          (certificates / "trusted.pem").string()),
              std::string::npos)
        << status;
    EXPECT_EQ(post("HELLO " + hexId(9) + " 0.30.0"), "") << "the balancer answers plain HTTP";
    const long handshakesBefore = infoField(askBalancer("show info"), "CumSslConns");

    // The presence greeting, with a pilot key the workshop then holds online.
    const std::string pilotKey = hexId(77);
    PresenceClient presence("0.29.0", target);  // older, so the answer names the newer one
    const int64_t greetingDeadline = steadyNowMs() + 10'000;
    while (presence.newestVersion().empty() && steadyNowMs() < greetingDeadline) {
        presence.update(steadyNowMs(), pilotKey);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(presence.newestVersion(), "0.30.0") << "no answer to the greeting";
    EXPECT_TRUE(pilotIsOnline(pilotKey));

    // A private room: made by one pilot, joined by its code by another, started, polled, and
    // one turn played by both. The guest's requests take the presence channel, idle now, so
    // that each pilot has a channel's connection of its own, as in two games.
    OnlinePlayer host(target);
    OnlinePlayer guest([this](std::string request) { return startPresenceRequest(std::move(request), target); });
    host.client.begin("CREATE", "random 10 0 50 0 1", "Ann");
    ASSERT_TRUE(runUntil(host, guest, [&] { return !host.client.roomCode.empty(); })) << host.client.message;
    guest.client.begin("JOIN", host.client.roomCode, "Bo");
    ASSERT_TRUE(runUntil(host, guest, [&] { return host.client.canStart(); })) << guest.client.message;
    EXPECT_EQ(guest.client.seat, 2);
    EXPECT_EQ(host.client.names, (std::vector<std::string>{"Ann", "Bo"}));
    host.client.start();
    ASSERT_TRUE(runUntil(host, guest, [&] {
        return host.client.status == RoomStatus::Playing && guest.client.status == RoomStatus::Playing;
    })) << host.client.message;
    const int64_t polledBefore = guest.client.finishedRequests();
    const int32_t firstTurn = host.client.turnNumber;
    ASSERT_TRUE(runUntil(host, guest, [&] {
        return host.client.turnNumber > firstTurn && guest.client.turnNumber > firstTurn &&
               guest.client.finishedRequests() >= polledBefore + 3;
    })) << guest.client.message;
    EXPECT_NE(host.client.message, kConnectionInterrupted);
    EXPECT_NE(guest.client.message, kConnectionInterrupted);

    // Every request went over TLS to the workshop, each channel on the one connection it kept.
    const size_t requests = postsLogged(workshopLog());
    const long handshakes = infoField(askBalancer("show info"), "CumSslConns") - handshakesBefore;
    std::printf("%zu requests over %ld TLS connections\n", requests, handshakes);
    EXPECT_GE(requests, 8u);
    EXPECT_EQ(handshakes, 2);

    // The same certificate against the system's authorities alone: refused.
    ServerTarget systemTrust = target;
    systemTrust.endpoint.trustedCaFile.clear();
    EXPECT_EQ(failureOf("HELLO " + hexId(10) + " 0.30.0 " + hexId(78), systemTrust), "Match request failed");
    EXPECT_FALSE(pilotIsOnline(hexId(78))) << "the refused greeting reached the workshop";
}

// The balancer started again with a certificate that the trusted authority did not sign: the
// game's clients fail with the transport's error, and nothing reaches the workshop.
TEST_F(GameOverTlsTest, ACertificateOfAnotherAuthorityIsRefused) {
    startCluster(1, "--tls-cert " + (certificates / "stranger.pem").string());
    ASSERT_TRUE(clusterUp);
    EXPECT_EQ(failureOf("HELLO " + hexId(11) + " 0.30.0 " + hexId(79), target), "Match request failed");
    EXPECT_FALSE(pilotIsOnline(hexId(79)));

    OnlinePlayer host(target), guest(target);
    host.client.begin("CREATE", "random 10 0 50 0 1", "Ann");
    EXPECT_TRUE(runUntil(host, guest, [&] { return host.client.message == kConnectionInterrupted; }))
        << host.client.message;
    EXPECT_TRUE(host.client.roomCode.empty());
    EXPECT_EQ(postsLogged(workshopLog()), 0u) << workshopLog();
    // The balancer's log line for the refused handshake may come a moment after the refusal.
    const auto handshakeLogged = [&] {
        return readText(folder / "haproxy.log").find("SSL handshake failure") != std::string::npos;
    };
    const auto logDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!handshakeLogged() && std::chrono::steady_clock::now() < logDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(handshakeLogged()) << readText(folder / "haproxy.log");

    // Started again on the trusted certificate (the setting kept until changed), it answers.
    runScript("workshop-cluster.sh stop " + folder.string());
    const std::string again = runScript("workshop-cluster.sh start --folder " + folder.string() + " --tls-cert " +
                                        (certificates / "trusted.pem").string() + " 2>&1");
    ASSERT_NE(again.find("tls on " + (certificates / "trusted.pem").string()), std::string::npos) << again;
    EXPECT_EQ(ServerClient::post("HELLO " + hexId(12) + " 0.30.0", target), "VERSION 0.30.0\n");
}

}  // namespace
}  // namespace vandrel::test
