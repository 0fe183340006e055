/*
 * Runs a real cluster for a test by calling a shell script, then talks to it in two ways: HTTP
 * posts to the balancer's port and text commands on the balancer's Unix socket. SetUp picks the
 * port, and startCluster must succeed before the posts and the file or state readers have anything
 * to work on. TearDown destroys what was started. The load generator runs client threads that
 * record answer times and failures under one lock, which its readers take as well.
 */
#include "cluster_fixture.h"

#include <httplib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "../platform/test_folder.h"
#include "workshop_process.h"

namespace vandrel::test {

size_t postsLogged(const std::string& log, const std::string& fromTime) {
    const std::string timeField = "{\"time\":\"";
    size_t count = 0;
    // The step past the start of a match also runs after a skipped line, so the next search moves
    // on to a later request.
    for (size_t at = 0; (at = log.find("\"method\":\"POST\"", at)) != std::string::npos; ++at) {
        // The first line of the log has no line end before it, so it starts at 0.
        const size_t lineStart = log.rfind('\n', at) == std::string::npos ? 0 : log.rfind('\n', at) + 1;
        const bool timed = log.compare(lineStart, timeField.size(), timeField) == 0;
        // The log's times are of one fixed width, so they compare as text.
        if (!fromTime.empty() && (!timed || log.compare(lineStart + timeField.size(), fromTime.size(), fromTime) < 0))
            continue;
        ++count;
    }
    return count;
}

// The threads start in the constructor's body, when the members they use are already built. The
// shared counter hands out the run ids, so two clients never send the same one.
HelloLoad::HelloLoad(Post post, int clients, int firstRunId) : post_(std::move(post)), next_(firstRunId) {
    for (int c = 0; c < clients; ++c)
        clients_.emplace_back([this] {
            while (!stopping_) {
                const auto sent = Clock::now();
                // A reply that differs in any way counts as a failure, and so does the empty
                // string that stands for no reply.
                const bool ok = post_("HELLO " + hexId(next_++) + " 0.30.0") == "VERSION 0.30.0\n";
                std::lock_guard<std::mutex> hold(lock_);
                const auto now = Clock::now();  // taken in turn, so the answers stay in order
                if (ok) answered_.push_back(now);
                else failures_.push_back({sent, now - sent});
            }
        });
}

// The flag is read between requests, so join waits for those under way. Clearing the list lets the
// destructor call this again without joining a thread twice.
void HelloLoad::stop() {
    stopping_ = true;
    for (std::thread& t : clients_) t.join();
    clients_.clear();
}

// The binary search relies on the answer times being in order; an answer at exactly `since` is
// counted.
size_t HelloLoad::answersSince(Clock::time_point since) const {
    std::lock_guard<std::mutex> hold(lock_);
    return size_t(answered_.end() - std::lower_bound(answered_.begin(), answered_.end(), since));
}

bool HelloLoad::waitForAnswers(size_t wanted, Clock::time_point since) const {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (answersSince(since) < wanted && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Counted once more, so that answers which came during the last sleep still count.
    return answersSince(since) >= wanted;
}

std::vector<HelloLoad::Failure> HelloLoad::failures() const {
    std::lock_guard<std::mutex> hold(lock_);
    return failures_;
}

// Gaps are measured from the answer before, even when that one came before `since`. Answers at
// 1.0, 4.0 and 4.1 s with `since` at 2.0 s give 3.0 s. Without an answer since then the result is
// zero, and the time after the last answer is not included.
HelloLoad::Clock::duration HelloLoad::longestSilenceSince(Clock::time_point since) const {
    std::lock_guard<std::mutex> hold(lock_);
    Clock::duration longest{0};
    auto first = std::lower_bound(answered_.begin(), answered_.end(), since);
    for (auto it = first; it != answered_.end(); ++it)
        if (it != answered_.begin()) longest = std::max(longest, *it - *(it - 1));
    return longest;
}

void ClusterTest::SetUp() {
    if (!postgresInstalled()) GTEST_SKIP() << "SKIPPED: PostgreSQL (initdb) is not installed";
    port = freeLoopbackPort();
    ASSERT_NE(port, 0);
}

void ClusterTest::TearDown() {
    // A failed start leaves its folder with the logs; whatever it started is stopped too.
    if (std::filesystem::exists(folder)) runScript("workshop-cluster.sh destroy " + folder.string());
    // The cluster's folder is a subfolder of the test's own, so the parent is removed. The error
    // code keeps a failed removal from throwing.
    std::error_code ec;
    std::filesystem::remove_all(folder.parent_path(), ec);
}

// Success is judged by the address the script prints. Its error output is joined in, so a failure
// message shows that too.
void ClusterTest::startCluster(int processes, const std::string& options) {
    const std::string out = runScript("workshop-cluster.sh start --no-fsync --processes " + std::to_string(processes) +
                                      " --threads 4 --port " + std::to_string(port) + " --folder " + folder.string() +
                                      " --workshop " + VANDREL_WORKSHOP_BINARY + " " + options + " 2>&1");
    ASSERT_NE(out.find("address 127.0.0.1:" + std::to_string(port)), std::string::npos) << out;
    clusterUp = true;
}

std::string ClusterTest::fileText(const std::string& name) {
    std::string text = readText(folder / name);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// A folder as the host makes libpq connect through the Unix socket in it; the port is part of that
// socket's name.
std::string ClusterTest::databaseUrl() {
    return "postgresql://postgres@/vandrel?host=" + (folder / "pg").string() + "&port=" + fileText("pg/port");
}

// A status other than 200 also gives "". The time limits turn a server that hangs into a failed
// request.
std::string ClusterTest::post(const std::string& body) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(2);
    client.set_read_timeout(5);
    const auto result = client.Post("/vandrel/v1", body, "text/plain");
    return result && result->status == 200 ? result->body : std::string();
}

std::string ClusterTest::postForwardedFor(const std::string& body, const std::string& claimed) {
    httplib::Client client("127.0.0.1", port);
    const auto result = client.Post("/vandrel/v1", {{"X-Forwarded-For", claimed}}, body, "text/plain");
    return result && result->status == 200 ? result->body : std::string();
}

std::string ClusterTest::askBalancer(const std::string& command) {
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (folder / "haproxy.sock").string();
    // The path must leave room for the zero byte that ends it, which the zeroed address already
    // holds.
    if (s < 0 || path.size() >= sizeof address.sun_path) return {};
    path.copy(address.sun_path, path.size());
    std::string answer;
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        write(s, (command + "\n").data(), command.size() + 1) == ssize_t(command.size() + 1)) {
        char buffer[4096];
        // One command is sent per connection, and the balancer closes it after the answer, which
        // ends this loop.
        for (ssize_t n; (n = read(s, buffer, sizeof buffer)) > 0;) answer.append(buffer, size_t(n));
    }
    close(s);
    return answer;
}

std::string ClusterTest::serverState(const std::string& server) {
    std::istringstream lines(askBalancer("show stat"));
    std::string line;
    std::getline(lines, line);
    const auto fields = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string f; std::getline(in, f, ',');) out.push_back(f);
        return out;
    };
    // The first line names the columns after a "# ", so the state is found by its column's name
    // and not by a fixed place.
    const std::vector<std::string> names = fields(line.substr(line.rfind("# ", 0) == 0 ? 2 : 0));
    const size_t status = size_t(std::find(names.begin(), names.end(), "status") - names.begin());
    while (std::getline(lines, line)) {
        const std::vector<std::string> row = fields(line);
        if (row.size() > status && row[0] == "workshops" && row[1] == server) return row[status];
    }
    return {};
}

// The returned time alone does not tell success; `last` does. Matching by prefix lets "UP" also
// accept a state such as "UP 1/3".
std::chrono::steady_clock::duration ClusterTest::awaitServerState(const std::string& server, const std::string& wanted,
                                                                  std::chrono::seconds limit, std::string& last) {
    const auto from = std::chrono::steady_clock::now();
    while ((last = serverState(server)).rfind(wanted, 0) != 0 && std::chrono::steady_clock::now() - from < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::chrono::steady_clock::now() - from;
}

}  // namespace vandrel::test
