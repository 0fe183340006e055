// A cluster of workshop servers behind haproxy on one throwaway PostgreSQL
// (scripts/workshop-cluster.sh on a free port): a server killed, hung or outdated by a schema
// upgrade in the middle of load, and the database killed and started again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "../platform/test_folder.h"
#include "cluster_fixture.h"
#include "server/log_time.h"
#include "server/service.h"
#include "server/store.h"
#include "server/stored_id.h"
#include "test_database.h"
#include "workshop_process.h"

namespace vandrel::test {
namespace {

using Clock = std::chrono::steady_clock;

TEST_F(ClusterTest, AServerKilledUnderLoadLosesNoAcknowledgedRequestAndTheOthersCarryOn) {
    startCluster(3);
    ASSERT_TRUE(clusterUp);
    std::atomic<int> next{0}, acknowledged{0}, acknowledgedAfterKill{0}, lateFailures{0};
    std::atomic<bool> killed{false}, stop{false};
    Clock::time_point killedAt;
    std::mutex lock;
    std::vector<int> acknowledgedKeys;
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c)
        clients.emplace_back([&] {
            while (!stop) {
                // The shared counter gives each request its own pair of ids, so each acknowledged
                // n can be looked up by itself later.
                const int n = next++;
                const bool ok = post("HELLO " + hexId(100000 + n) + " 0.30.0 " + hexId(500000 + n)) == "VERSION 0.30.0\n";
                if (ok) {
                    ++acknowledged;
                    if (killed) ++acknowledgedAfterKill;
                    std::lock_guard<std::mutex> hold(lock);
                    acknowledgedKeys.push_back(n);
                } else if (killed && Clock::now() - killedAt > std::chrono::seconds(2)) {
                    ++lateFailures;  // only requests in flight at the kill may fail
                }
            }
        });
    const auto waitFor = [&](std::atomic<int>& count, int wanted) {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (count < wanted && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return count >= wanted;
    };
    const bool loaded = waitFor(acknowledged, 300);
    // Set before killed turns true and read by the clients only after they see killed, so this
    // plain time point needs no lock.
    killedAt = Clock::now();
    // SIGKILL leaves the server no chance to store anything more, so a HELLO it has acknowledged
    // must already be in the database.
    ASSERT_EQ(kill(std::stoi(fileText("workshop-2.pid")), SIGKILL), 0);
    killed = true;
    const bool carriedOn = waitFor(acknowledgedAfterKill, 600);
    stop = true;
    for (std::thread& t : clients) t.join();
    // The two waits are judged only after the join, because destroying a thread that is still
    // joinable ends the whole process.
    ASSERT_TRUE(loaded && carriedOn) << acknowledged << " acknowledged, " << acknowledgedAfterKill << " after the kill";
    EXPECT_EQ(lateFailures, 0);

    Store store;
    ASSERT_EQ(openStore(store, databaseUrl()), "");
    // One reading of the database's clock serves the whole loop, so a long list of keys does not
    // shift the time they are judged by.
    const int64_t now = databaseNowMs(store);
    for (int n : acknowledgedKeys)
        ASSERT_TRUE(pilotOnline(store, storedIdOf(hexId(500000 + n)), now)) << "acknowledged HELLO " << n << " lost";
    closeStore(store);
}

TEST_F(ClusterTest, TheRoomLimitOfAnAddressHoldsAcrossTheServersAndCannotBeDodged) {
    startCluster(3);
    ASSERT_TRUE(clusterUp);
    // Round robin spreads the requests over the three servers; a made-up forwarded address
    // does not make a new caller.
    for (int n = 1; n <= int(kMaxAttemptsPerWindow); ++n)
        ASSERT_EQ(postForwardedFor("QUICK " + hexId(n), "198.51.100." + std::to_string(n)).rfind("OK ", 0), 0u) << n;
    // Three more requests, one for each server in turn. If each server kept its own count, it
    // would have seen only about a third of the limit and would let these in.
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(postForwardedFor("QUICK " + hexId(100 + n), "198.51.100.99"), "ERR rate_limit\n");
}

TEST_F(ClusterTest, WhileTheDatabaseIsDownTheServersAnswerErrAndRecoverByThemselves) {
    startCluster(2);
    ASSERT_TRUE(clusterUp);
    const ReplyView created = ask("CREATE " + hexId(1) + " random 10 0 50 0 1 lobby Host");
    ASSERT_TRUE(created.ok()) << created.error();
    ASSERT_TRUE(ask("JOIN " + hexId(2) + " " + created.code() + " lobby").ok());
    ASSERT_EQ(ask("START " + hexId(1)).status(), "playing");
    const ReplyView before = ask("POLL " + hexId(1));
    ASSERT_TRUE(ask("TURN " + hexId(1) + " 1 0 0").ok());

    ASSERT_NE(runScript("throwaway-postgres.sh kill " + (folder / "pg").string() + " && echo killed"), "");
    // Refused by the servers until their health checks take them out of the balancer's
    // rotation, by the balancer after.
    for (int i = 0; i < 6; ++i) {
        const std::string reply = post(i % 2 ? "POLL " + hexId(2) : "TURN " + hexId(2) + " 1 0 0");
        EXPECT_TRUE(reply == "ERR unavailable\n" || reply.empty()) << reply;
    }
    ASSERT_NE(runScript("throwaway-postgres.sh restart " + (folder / "pg").string() + " && echo up"), "");
    // Every server's connections come back by themselves; the acknowledged turn is kept.
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    int answered = 0;
    while (answered < 8 && Clock::now() < deadline) {
        const ReplyView poll = ask("POLL " + hexId(2));
        if (!poll.ok()) continue;
        ++answered;
        EXPECT_EQ(poll.line2, before.line2);
        EXPECT_EQ(poll.others(), 1);
    }
    ASSERT_EQ(answered, 8);
    const ReplyView resolved = ask("TURN " + hexId(2) + " 1 0 0");
    EXPECT_EQ(resolved.turn(), 1);
}

// A hung server (SIGSTOP: the kernel still accepts its connections) fails its health check and
// leaves the rotation within 2 s; the others serve on, and no client waits out its time-out.
TEST_F(ClusterTest, AHungServerLeavesTheRotationWithinTwoSecondsWhileTheOthersServe) {
    startCluster(3);
    ASSERT_TRUE(clusterUp);
    ASSERT_EQ(serverState("workshop-2"), "UP") << askBalancer("show stat");
    constexpr int kClients = 16;
    HelloLoad load([this](const std::string& body) { return post(body); }, kClients, 200000);
    const bool loaded = load.waitForAnswers(300);
    const int hung = std::stoi(fileText("workshop-2.pid"));
    const auto hungAt = Clock::now();
    ASSERT_EQ(kill(hung, SIGSTOP), 0);
    std::string state;
    const auto leftAfter = awaitServerState("workshop-2", "DOWN", std::chrono::seconds(5), state);
    const bool carriedOn = load.waitForAnswers(1000, hungAt);
    load.stop();
    kill(hung, SIGCONT);
    const auto failures = load.failures();
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(load.longestSilenceSince(hungAt));
    int timeOuts = 0, lateFailures = 0;
    for (const HelloLoad::Failure& failure : failures) {
        if (failure.took >= std::chrono::milliseconds(4900)) ++timeOuts;
        // only requests sent before the server left the rotation may fail
        if (failure.sent - hungAt > std::chrono::seconds(2)) ++lateFailures;
    }
    std::printf("the hung server left the rotation after %lld ms; %zu requests failed, %zu answered after, "
                "at most %lld ms without one\n",
                (long long)std::chrono::duration_cast<std::chrono::milliseconds>(leftAfter).count(), failures.size(),
                load.answersSince(hungAt), (long long)gap.count());
    ASSERT_TRUE(loaded && carriedOn) << load.answersSince({}) << " answered, " << load.answersSince(hungAt)
                                     << " after the stop";
    EXPECT_EQ(state.rfind("DOWN", 0), 0u) << state;
    EXPECT_LT(leftAfter, std::chrono::seconds(2))
        << std::chrono::duration_cast<std::chrono::milliseconds>(leftAfter).count() << " ms";
    EXPECT_EQ(timeOuts, 0);
    EXPECT_EQ(lateFailures, 0);
    EXPECT_LE(failures.size(), size_t(kClients)) << "more than the requests in flight to the hung server failed";
    EXPECT_LT(gap, std::chrono::seconds(2)) << "the other servers stopped serving";
    // Back in the rotation once it answers again.
    awaitServerState("workshop-2", "UP", std::chrono::seconds(10), state);
    EXPECT_EQ(state, "UP");
    // The balancer's log has the requests and the server's going down and up.
    const std::string balancerLog = readText(folder / "haproxy.log");
    EXPECT_NE(balancerLog.find("\"POST /vandrel/v1 HTTP/1.1\""), std::string::npos);
    EXPECT_NE(balancerLog.find("workshops/workshop-2 failed"), std::string::npos) << balancerLog.substr(0, 4000);
}

// An older server left running when a newer one has upgraded the schema leaves the rotation
// within 2 s (its /health turns 503; the balancer drains it), while the servers that speak the
// database's schema serve on and no client sees an error; once the schema is its own again, it
// is back. The older server is one of the cluster's processes started again on a search path
// whose first schema holds a version row from the future: to it the database looks upgraded,
// to the others nothing changed.
TEST_F(ClusterTest, AServerOlderThanTheSchemaLeavesTheRotationWhileTheOtherServes) {
    startCluster(2);
    ASSERT_TRUE(clusterUp);
    const pid_t replaced = std::stoi(fileText("workshop-2.pid"));
    ASSERT_EQ(kill(replaced, SIGTERM), 0);
    const auto stopDeadline = Clock::now() + std::chrono::seconds(10);
    while (kill(replaced, 0) == 0 && Clock::now() < stopDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(kill(replaced, 0), 0) << "workshop-2 did not stop";
    std::filesystem::remove(folder / "workshop-2.pid");
    WorkshopProcess older(folder.parent_path() / "older",
                          {"--listen", "127.0.0.1:" + fileText("workshop-2.port"), "--trusted-proxy", "127.0.0.1",
                           "--database", databaseUrl() + "&options=-csearch_path%3Dupgraded%2Cpublic"});
    ASSERT_TRUE(older.start()) << older.output();
    std::string state;
    awaitServerState("workshop-2", "UP", std::chrono::seconds(10), state);
    ASSERT_EQ(state, "UP") << askBalancer("show stat");
    // The server writes its log in batches: what a check looks for there may come a little later.
    const auto awaitLog = [](const auto& shown) {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!shown() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };

    constexpr int kClients = 8;
    HelloLoad load([this](const std::string& body) { return post(body); }, kClients, 300000);
    ASSERT_TRUE(load.waitForAnswers(300));
    ASSERT_GT(postsLogged(older.output()), 0u) << "the balancer sent the older server nothing";
    const std::string future = std::to_string(kStoreSchemaVersion + 1);
    const auto upgradedAt = Clock::now();
    runOnPostgres(databaseUrl(), "CREATE SCHEMA upgraded; CREATE TABLE upgraded.schema_version AS SELECT " + future +
                                     "::BIGINT AS version");
    const auto leftAfter = awaitServerState("workshop-2", "NOLB", std::chrono::seconds(5), state);
    const auto leftAt = Clock::now();
    const std::string leftTime = logTime();
    const bool carriedOn = load.waitForAnswers(500, leftAt);
    const auto health = older.get("/health");
    load.stop();
    // The log is written in order: once a request made after the load stopped shows, every
    // POST answered before does too.
    older.get("/metrics");
    awaitLog([&] { return older.output().find("\"path\":\"/metrics\"") != std::string::npos; });
    const auto failures = load.failures();
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(load.longestSilenceSince(upgradedAt));
    std::printf("the older server left the rotation %lld ms after the upgrade; %zu requests failed, "
                "at most %lld ms without an answer\n",
                (long long)std::chrono::duration_cast<std::chrono::milliseconds>(leftAfter).count(), failures.size(),
                (long long)gap.count());
    EXPECT_EQ(state, "NOLB") << "not drained";
    EXPECT_LT(leftAfter, std::chrono::seconds(2))
        << std::chrono::duration_cast<std::chrono::milliseconds>(leftAfter).count() << " ms";
    EXPECT_EQ(health.status, 503);
    EXPECT_NE(health.body.find("schema version " + future), std::string::npos) << health.body;
    EXPECT_TRUE(carriedOn) << load.answersSince(leftAt) << " answered after it left";
    // Drained, not cut off: the requests it had finish, no client sees an error.
    EXPECT_TRUE(failures.empty()) << failures.size() << " requests failed";
    // From when it left: those then in flight, and one more over each connection the balancer
    // kept to it, which it then closes.
    EXPECT_LE(postsLogged(older.output(), leftTime), size_t(2 * kClients)) << "the balancer still sends it requests";
    EXPECT_LT(gap, std::chrono::seconds(2)) << "the other server stopped serving";

    runOnPostgres(databaseUrl(), "DROP SCHEMA upgraded CASCADE");
    awaitServerState("workshop-2", "UP", std::chrono::seconds(10), state);
    EXPECT_EQ(state, "UP");
    const size_t postsBack = postsLogged(older.output());
    for (int n = 0; n < 6; ++n) EXPECT_EQ(post("HELLO " + hexId(400000 + n) + " 0.30.0"), "VERSION 0.30.0\n");
    awaitLog([&] { return postsLogged(older.output()) > postsBack; });
    EXPECT_GT(postsLogged(older.output()), postsBack) << "back in the rotation, it gets requests again";
}

// A cluster stopped and started again on its folder: the same ports (given once, kept after),
// the rooms and pilots of before; its servers listen on loopback only.
TEST_F(ClusterTest, StopThenStartKeepsRoomsPilotsAndPorts) {
    const int firstPort = freeLoopbackPort(2), databasePort = freeLoopbackPort();
    ASSERT_NE(firstPort * databasePort, 0);
    const std::string started = runScript("workshop-cluster.sh start --no-fsync --processes 2 --threads 2 --port " +
                                          std::to_string(port) + " --first-port " + std::to_string(firstPort) +
                                          " --db-port " + std::to_string(databasePort) + " --folder " +
                                          folder.string() + " --workshop " + VANDREL_WORKSHOP_BINARY + " 2>&1");
    ASSERT_NE(started.find("address 127.0.0.1:" + std::to_string(port)), std::string::npos) << started;
    const ReplyView created = ask("CREATE " + hexId(1) + " random 10 0 50 0 1 lobby Host");
    ASSERT_TRUE(created.ok()) << created.error();
    ASSERT_TRUE(ask("JOIN " + hexId(2) + " " + created.code() + " lobby").ok());
    ASSERT_EQ(ask("START " + hexId(1)).status(), "playing");
    const std::string pilot = post("SOCIAL " + hexId(50) + " LIST");
    ASSERT_EQ(pilot.rfind("PILOT ", 0), 0u) << pilot;
    const auto status = [&] {
        const std::string command = std::string(VANDREL_SCRIPTS_DIR) + "/workshop-cluster.sh status " + folder.string() +
                                    " >/dev/null";
        const int result = std::system(command.c_str());
        return WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    };
    EXPECT_EQ(status(), 0);

    runScript("workshop-cluster.sh stop " + folder.string());
    EXPECT_EQ(status(), 3);
    ASSERT_TRUE(std::filesystem::exists(folder / "pg" / "data"));
    const std::string again = runScript("workshop-cluster.sh start --folder " + folder.string() + " 2>&1");
    ASSERT_NE(again.find("address 127.0.0.1:" + std::to_string(port)), std::string::npos) << again;
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(fileText("pg/port"), std::to_string(databasePort));
    for (int n : {1, 2}) {
        const std::string wport = std::to_string(firstPort + n - 1);
        EXPECT_EQ(fileText("workshop-" + std::to_string(n) + ".port"), wport);
        EXPECT_NE(fileText("workshop-" + std::to_string(n) + ".log").find("listening on http://127.0.0.1:" + wport),
                  std::string::npos);
    }
    EXPECT_EQ(ask("POLL " + hexId(2)).status(), "playing");
    EXPECT_EQ(ask("POLL " + hexId(1)).roster()[0], 2);
    EXPECT_EQ(post("SOCIAL " + hexId(50) + " LIST"), pilot);
}

}  // namespace
}  // namespace vandrel::test
