// A cluster of workshop servers behind haproxy on one throwaway PostgreSQL
// (scripts/workshop-cluster.sh on a free port): a server killed or hung in the middle of load,
// and the database killed and started again.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <sstream>
#include <thread>

#include "../platform/test_folder.h"
#include "reply_view.h"
#include "server/service.h"
#include "server/store.h"
#include "server/stored_id.h"
#include "test_player.h"
#include "throwaway_postgres.h"
#include "workshop_process.h"

namespace vandrel::test {
namespace {

using Clock = std::chrono::steady_clock;

class ClusterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!postgresInstalled()) GTEST_SKIP() << "SKIPPED: PostgreSQL (initdb) is not installed";
        port = freeLoopbackPort();
        ASSERT_NE(port, 0);
    }
    void TearDown() override {
        // A failed start leaves its folder with the logs; whatever it started is stopped too.
        if (std::filesystem::exists(folder)) runScript("workshop-cluster.sh destroy " + folder.string());
        std::error_code ec;
        std::filesystem::remove_all(folder.parent_path(), ec);
    }
    void startCluster(int processes) {
        const std::string out = runScript("workshop-cluster.sh start --no-fsync --processes " + std::to_string(processes) +
                                          " --threads 4 --port " + std::to_string(port) + " --folder " +
                                          folder.string() + " --workshop " + VANDREL_WORKSHOP_BINARY + " 2>&1");
        ASSERT_NE(out.find("address 127.0.0.1:" + std::to_string(port)), std::string::npos) << out;
        clusterUp = true;
    }
    std::string fileText(const std::string& name) {
        std::string text = readText(folder / name);
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    std::string databaseUrl() {
        return "postgresql://postgres@/vandrel?host=" + (folder / "pg").string() + "&port=" + fileText("pg/port");
    }
    // One POST through the balancer; "" when no reply came.
    std::string post(const std::string& body) {
        httplib::Client client("127.0.0.1", port);
        client.set_connection_timeout(2);
        client.set_read_timeout(5);
        const auto result = client.Post("/vandrel/v1", body, "text/plain");
        return result && result->status == 200 ? result->body : std::string();
    }
    ReplyView ask(const std::string& line) { return viewReply(post(line)); }
    // A command on the balancer's stats socket; its answer ("" when it could not be asked).
    std::string askBalancer(const std::string& command) {
        const int s = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (folder / "haproxy.sock").string();
        if (s < 0 || path.size() >= sizeof address.sun_path) return {};
        path.copy(address.sun_path, path.size());
        std::string answer;
        if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            write(s, (command + "\n").data(), command.size() + 1) == ssize_t(command.size() + 1)) {
            char buffer[4096];
            for (ssize_t n; (n = read(s, buffer, sizeof buffer)) > 0;) answer.append(buffer, size_t(n));
        }
        close(s);
        return answer;
    }
    // The balancer's state of one server ("UP", "DOWN", ...), from its stats.
    std::string serverState(const std::string& server) {
        std::istringstream lines(askBalancer("show stat"));
        std::string line;
        std::getline(lines, line);
        const auto fields = [](const std::string& text) {
            std::vector<std::string> out;
            std::istringstream in(text);
            for (std::string f; std::getline(in, f, ',');) out.push_back(f);
            return out;
        };
        const std::vector<std::string> names = fields(line.substr(line.rfind("# ", 0) == 0 ? 2 : 0));
        const size_t status = size_t(std::find(names.begin(), names.end(), "status") - names.begin());
        while (std::getline(lines, line)) {
            const std::vector<std::string> row = fields(line);
            if (row.size() > status && row[0] == "workshops" && row[1] == server) return row[status];
        }
        return {};
    }
    std::string postForwardedFor(const std::string& body, const std::string& claimed) {
        httplib::Client client("127.0.0.1", port);
        const auto result = client.Post("/vandrel/v1", {{"X-Forwarded-For", claimed}}, body, "text/plain");
        return result && result->status == 200 ? result->body : std::string();
    }

    std::filesystem::path folder = shortTestFolder("vandrel-cluster") / "c";
    int port = 0;
    bool clusterUp = false;
};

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
    killedAt = Clock::now();
    ASSERT_EQ(kill(std::stoi(fileText("workshop-2.pid")), SIGKILL), 0);
    killed = true;
    const bool carriedOn = waitFor(acknowledgedAfterKill, 600);
    stop = true;
    for (std::thread& t : clients) t.join();
    ASSERT_TRUE(loaded && carriedOn) << acknowledged << " acknowledged, " << acknowledgedAfterKill << " after the kill";
    EXPECT_EQ(lateFailures, 0);

    Store store;
    ASSERT_EQ(openStore(store, databaseUrl()), "");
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
    std::atomic<int> next{0}, acknowledged{0}, acknowledgedAfterStop{0}, failures{0}, timeOuts{0}, lateFailures{0};
    std::atomic<bool> stopped{false}, done{false};
    std::atomic<Clock::rep> stoppedAt{0}, lastAcknowledged{Clock::now().time_since_epoch().count()}, longestGap{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 16; ++c)
        clients.emplace_back([&] {
            while (!done) {
                const auto sent = Clock::now();
                // A run of its own for every request, so that no two wait for one row.
                const bool ok = post("HELLO " + hexId(200000 + next++) + " 0.30.0") == "VERSION 0.30.0\n";
                if (ok) {
                    ++acknowledged;
                    const Clock::rep now = Clock::now().time_since_epoch().count();
                    const Clock::rep gap = now - lastAcknowledged.exchange(now);
                    if (stopped) {
                        ++acknowledgedAfterStop;
                        for (Clock::rep longest = longestGap; gap > longest && !longestGap.compare_exchange_weak(longest, gap);) {
                        }
                    }
                    continue;
                }
                ++failures;
                if (Clock::now() - sent >= std::chrono::milliseconds(4900)) ++timeOuts;
                // only requests sent before the server left the rotation may fail
                if (stopped && sent.time_since_epoch().count() - stoppedAt > std::chrono::nanoseconds(
                                                                                  std::chrono::seconds(2)).count())
                    ++lateFailures;
            }
        });
    const auto waitFor = [&](std::atomic<int>& count, int wanted) {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (count < wanted && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return count >= wanted;
    };
    const bool loaded = waitFor(acknowledged, 300);
    const int hung = std::stoi(fileText("workshop-2.pid"));
    const auto hungAt = Clock::now();
    stoppedAt = hungAt.time_since_epoch().count();
    ASSERT_EQ(kill(hung, SIGSTOP), 0);
    stopped = true;
    std::string state;
    while (Clock::now() - hungAt < std::chrono::seconds(5) && (state = serverState("workshop-2")).rfind("DOWN", 0) != 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto leftAfter = Clock::now() - hungAt;
    const bool carriedOn = waitFor(acknowledgedAfterStop, 1000);
    done = true;
    for (std::thread& t : clients) t.join();
    kill(hung, SIGCONT);
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::duration(longestGap.load()));
    std::printf("the hung server left the rotation after %lld ms; %d requests failed, %d acknowledged after, "
                "at most %lld ms without one\n",
                (long long)std::chrono::duration_cast<std::chrono::milliseconds>(leftAfter).count(), failures.load(),
                acknowledgedAfterStop.load(), (long long)gap.count());
    ASSERT_TRUE(loaded && carriedOn) << acknowledged << " acknowledged, " << acknowledgedAfterStop << " after the stop";
    EXPECT_EQ(state.rfind("DOWN", 0), 0u) << state;
    EXPECT_LT(leftAfter, std::chrono::seconds(2))
        << std::chrono::duration_cast<std::chrono::milliseconds>(leftAfter).count() << " ms";
    EXPECT_EQ(timeOuts, 0);
    EXPECT_EQ(lateFailures, 0);
    EXPECT_LE(failures, 16) << "more than the requests in flight to the hung server failed";
    EXPECT_LT(gap, std::chrono::seconds(2)) << "the other servers stopped serving";
    // Back in the rotation once it answers again.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline && serverState("workshop-2") != "UP")
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(serverState("workshop-2"), "UP");
    // The balancer's log has the requests and the server's going down and up.
    const std::string balancerLog = readText(folder / "haproxy.log");
    EXPECT_NE(balancerLog.find("\"POST /vandrel/v1 HTTP/1.1\""), std::string::npos);
    EXPECT_NE(balancerLog.find("workshops/workshop-2 failed"), std::string::npos) << balancerLog.substr(0, 4000);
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
