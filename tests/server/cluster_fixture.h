// A cluster of workshop servers behind haproxy on one throwaway PostgreSQL, started by a test
// with scripts/workshop-cluster.sh on a free port in a folder of its own, and destroyed (the
// folder removed) when the test ends. Tests skip, saying why, where PostgreSQL is missing.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "reply_view.h"
#include "throwaway_postgres.h"

namespace vandrel::test {

// How many POST requests a workshop's log shows (those answered at fromTime or later, a
// time as the log writes it).
size_t postsLogged(const std::string& log, const std::string& fromTime = "");

// Clients that greet the cluster as fast as it answers, each HELLO with a run id of its own
// (so that no two wait for one row), until stopped; what each request came to is kept.
class HelloLoad {
public:
    using Clock = std::chrono::steady_clock;
    using Post = std::function<std::string(const std::string& body)>;
    struct Failure {
        Clock::time_point sent;
        Clock::duration took;
    };

    HelloLoad(Post post, int clients, int firstRunId);
    ~HelloLoad() { stop(); }
    HelloLoad(const HelloLoad&) = delete;
    HelloLoad& operator=(const HelloLoad&) = delete;
    void stop();

    // Waits (at most 30 s) until this many requests sent after `since` were answered.
    bool waitForAnswers(size_t wanted, Clock::time_point since = {}) const;
    size_t answersSince(Clock::time_point since) const;
    std::vector<Failure> failures() const;
    // The longest time without an answer, over the answers since `since`.
    Clock::duration longestSilenceSince(Clock::time_point since) const;

private:
    Post post_;
    std::atomic<int> next_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex lock_;
    std::vector<Clock::time_point> answered_;  // when each answer came, in order
    std::vector<Failure> failures_;
    std::vector<std::thread> clients_;
};

class ClusterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the cluster (a failure fails the test and leaves clusterUp false); the options
    // are added to the script's own.
    void startCluster(int processes, const std::string& options = "");
    // A file of the cluster's folder without its last line ends.
    std::string fileText(const std::string& name);
    std::string databaseUrl();
    // One POST through the balancer; "" when no reply came.
    std::string post(const std::string& body);
    ReplyView ask(const std::string& line) { return viewReply(post(line)); }
    std::string postForwardedFor(const std::string& body, const std::string& claimed);
    // A command on the balancer's stats socket; its answer ("" when it could not be asked).
    std::string askBalancer(const std::string& command);
    // The balancer's state of one server ("UP", "DOWN", ...), from its stats.
    std::string serverState(const std::string& server);
    // Polls (every 20 ms, at most the limit) until the server's state starts with the one
    // wanted; how long that took, and the last state seen.
    std::chrono::steady_clock::duration awaitServerState(const std::string& server, const std::string& wanted,
                                                         std::chrono::seconds limit, std::string& last);

    std::filesystem::path folder = shortTestFolder("vandrel-cluster") / "c";
    int port = 0;
    bool clusterUp = false;
};

}  // namespace vandrel::test
