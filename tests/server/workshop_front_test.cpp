// The real program's HTTP front under hostile traffic over loopback: floods of headers, slow and
// idle clients, oversized and chunked bodies, pipelined requests, and stop signals at any time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "../platform/test_folder.h"
#include "raw_connection.h"
#include "reply_view.h"
#include "server/store.h"
#include "server/stored_id.h"
#include "test_database.h"
#include "workshop_process.h"

namespace vandrel::test {
namespace {

using namespace std::chrono_literals;

std::string hello(int n) { return "HELLO " + hexId(n) + " 0.30.0"; }

// Resident memory of a process in KiB.
long residentKib(int pid) {
    // Reads the number after the six characters of "VmRSS:"; atol skips the blanks before it and
    // stops at the unit. Gives -1 when the file cannot be opened or has no such line, as for a
    // process that has ended.
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// SetUp starts nothing, because the tests need different options: a test calls start() with its
// own, or launches the program itself.
class WorkshopFrontTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The destructor stops the program, which has to be gone before the folder holding its
        // data is removed.
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void start(std::vector<std::string> args = {}) {
        std::vector<std::string> all = workshopDatabaseArgs(folder);
        all.insert(all.end(), args.begin(), args.end());
        server = std::make_unique<WorkshopProcess>(folder / "data", all);
        ASSERT_TRUE(server->start()) << server->output();
    }
    // A HELLO on a connection of its own, answered within the wait (empty when not).
    std::string quickHello(int n, std::chrono::milliseconds wait = 2000ms) {
        RawConnection c(server->port());
        c.send(postText(hello(n)));
        const auto got = c.responses(1, wait);
        return got.empty() ? std::string() : got[0].body;
    }
    // The first line of the answer to a SOCIAL LIST that a balancer at `from` forwards for a caller.
    std::string forwardedSocial(int key, const std::string& forwardedFor, const char* from = nullptr) {
        RawConnection c(server->port(), from);
        EXPECT_TRUE(c.connected()) << (from ? from : "127.0.0.1");
        const std::string body = "SOCIAL " + hexId(key) + " LIST";
        c.send("POST /vandrel/v1 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Forwarded-For: " + forwardedFor +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
        const auto got = c.responses(1, 5000ms);
        // Without a newline, find gives npos and substr keeps the whole body. No answer at all
        // becomes an empty string, which fails the callers' comparisons.
        return got.empty() ? std::string() : got[0].body.substr(0, got[0].body.find('\n'));
    }
    std::filesystem::path folder = freshTestFolder("vandrel-workshop-front");
    std::unique_ptr<WorkshopProcess> server;
};

TEST_F(WorkshopFrontTest, AFloodOfForwardedHeadersIsCutOffWhileOthersAreServed) {
    start({"--trusted-proxy", "127.0.0.1"});
    RawConnection flood(server->port());
    std::string head = "POST /vandrel/v1 HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int i = 0; i < 30000; ++i) head += "X-Forwarded-For: 10.0.0." + std::to_string(i % 250) + "\r\n";
    head += "Content-Length: " + std::to_string(hello(1).size()) + "\r\n\r\n" + hello(1);
    // The flood has its own thread because a send can block while the server is not reading, and
    // the next HELLO must be tried meanwhile. The thread borrows flood and head by reference, so
    // it is joined before they go out of scope.
    std::thread sender([&] { flood.send(head); });
    EXPECT_EQ(quickHello(2), "VERSION 0.30.0\n");
    EXPECT_TRUE(flood.closedWithin(5000ms));
    sender.join();
    const auto answered = completeResponses(flood.received());
    // The 400 may be missing: closing a socket with unread input can reset the connection and
    // discard a reply on its way. It is therefore checked if it arrived, but not demanded.
    if (!answered.empty()) EXPECT_EQ(answered[0].status, 400);
    EXPECT_EQ(quickHello(3), "VERSION 0.30.0\n");
}

TEST_F(WorkshopFrontTest, HeaderFieldsAndBytesHaveTheirLimits) {
    start();
    // Sends one request with that many extra fields and returns its HTTP status, or 0 when no
    // answer came in time.
    const auto withFields = [&](int extra, size_t valueBytes) {
        std::string request = "POST /vandrel/v1 HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        for (int i = 0; i < extra; ++i) request += "X-Extra-" + std::to_string(i) + ": " + std::string(valueBytes, 'v') + "\r\n";
        request += "Content-Length: " + std::to_string(hello(1).size()) + "\r\n\r\n" + hello(1);
        RawConnection c(server->port());
        c.send(request);
        const auto got = c.responses(1, 5000ms);
        return got.empty() ? 0 : got[0].status;
    };
    EXPECT_EQ(withFields(62, 1), 200);  // with Host and Content-Length, 64 fields
    EXPECT_EQ(withFields(63, 1), 400);
    // Three fields in all, far below the limit on their number, so between 7000 and 9000 bytes it
    // is the size that decides.
    EXPECT_EQ(withFields(1, 7000), 200);
    EXPECT_EQ(withFields(1, 9000), 400);
}

TEST_F(WorkshopFrontTest, SlowClientsHoldNoThreadAndMeetTheirDeadline) {
    start({"--request-timeout", "1"});
    std::vector<std::unique_ptr<RawConnection>> slow;
    // These heads lack the closing blank line, so the requests stay unfinished. 200 of them far
    // outnumber the four threads WorkshopProcess asks for, and a server that tied a thread to a
    // waiting client would run short.
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server->port()));
        ASSERT_TRUE(slow.back()->send("POST /vandrel/v1 HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    }
    for (int i = 0; i < 20; ++i) EXPECT_EQ(quickHello(10 + i), "VERSION 0.30.0\n") << i;
    // A client that trickles a byte now and then is cut off at the request's deadline.
    RawConnection trickler(server->port());
    const std::string request = postText(hello(5));
    bool cut = false;
    // closedWithin doubles as the pause between bytes: at up to 100 ms a byte, the one-second
    // deadline falls after about ten bytes, long before the request is complete. A failed send
    // counts as cut off too.
    for (size_t i = 0; i < request.size() && !cut; ++i) cut = !trickler.send(request.substr(i, 1)) || trickler.closedWithin(100ms);
    EXPECT_TRUE(cut || trickler.closedWithin(5000ms));
    EXPECT_TRUE(completeResponses(trickler.received()).empty());
    for (auto& c : slow) EXPECT_TRUE(c->closedWithin(5000ms));
}

TEST_F(WorkshopFrontTest, AThousandIdleKeptAliveConnectionsStayOpenWhileOthersAreServed) {
    start();
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 1000; ++i) {
        idle.push_back(std::make_unique<RawConnection>(server->port()));
        ASSERT_TRUE(idle.back()->send(postText(hello(1000 + i))));
    }
    // Once their first answers are read, the connections are idle and kept alive, not busy, while
    // the others are served.
    for (auto& c : idle) ASSERT_EQ(c->responses(1, 5000ms).size(), 1u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(quickHello(10 + i), "VERSION 0.30.0\n") << i;
    for (size_t i = 0; i < idle.size(); ++i) ASSERT_TRUE(idle[i]->send(postText(hello(int(3000 + i)))));
    for (auto& c : idle) {
        // The count runs from the start of the connection: the first answer is still one of the
        // two, so got[1] is the new one.
        const auto got = c->responses(2, 5000ms);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[1].body, "VERSION 0.30.0\n");
    }
}

TEST_F(WorkshopFrontTest, AHugeChunkedBodyIsRefusedAtTheLimitWithoutGrowingTheServer) {
    start();
    const long before = residentKib(server->pid());
    RawConnection c(server->port());
    ASSERT_TRUE(c.send("POST /vandrel/v1 HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"));
    // A chunk's size is written in hexadecimal: 10000 is 0x10000, or 65536 bytes, the length of
    // the string after it.
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'a') + "\r\n";
    // Offers up to 400 MiB and stops when a send fails. The bound of 64 MiB is loose because
    // socket buffers take in data the server has not read, so sent can run past the point where
    // the server refuses.
    size_t sent = 0;
    while (sent < (size_t(400) << 20) && c.send(chunk)) sent += 0x10000;
    EXPECT_LT(sent, size_t(64) << 20);
    c.closedWithin(5000ms);
    const auto answered = completeResponses(c.received());
    if (!answered.empty()) EXPECT_EQ(answered[0].body, "ERR bad_request\n");
    EXPECT_LT(residentKib(server->pid()) - before, 10 * 1024);
    EXPECT_EQ(quickHello(2), "VERSION 0.30.0\n");
}

TEST_F(WorkshopFrontTest, PipelinedRequestsAreAllAnsweredInOrder) {
    start();
    RawConnection c(server->port());
    ASSERT_TRUE(c.send(postText(hello(1)) + postText("BYE " + hexId(1)) + postText("PING")));
    const auto got = c.responses(3, 5000ms);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].body, "VERSION 0.30.0\n");
    EXPECT_EQ(got[1].body, "OK\n");
    EXPECT_EQ(got[2].body, "ERR bad_request\n");
}

// Behind the trusted balancer the caller is the address it appended last, and the limits per
// address count an IPv6 caller by its /64.
TEST_F(WorkshopFrontTest, TheForwardedCallerIsCountedByItsNetwork) {
    start({"--trusted-proxy", "127.0.0.1"});
    const auto social = [&](int key, const std::string& forwardedFor) { return forwardedSocial(key, forwardedFor); };
    // Ten keys and ten addresses, ::1 to ::10, all within 2001:db8:77:1::/64, use up the allowance
    // of that one network.
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(social(100 + k, "198.51.100.1, 2001:db8:77:1::" + std::to_string(k + 1)).rfind("PILOT ", 0), 0u) << k;
    // The key is new and the address differs, but not in its first 64 bits, so this is the
    // eleventh call from the same network.
    EXPECT_EQ(social(120, "2001:db8:77:1:abcd::1"), "ERR rate_limit");
    EXPECT_EQ(social(121, "2001:db8:77:2::1, 2001:db8:77:1::99"), "ERR rate_limit");  // the caller's own entry is not believed
    EXPECT_EQ(social(122, "2001:db8:77:2::1").rfind("PILOT ", 0), 0u);
}

// Two balancers (here two loopback addresses) are both believed; a third peer is not, and is
// counted as itself.
TEST_F(WorkshopFrontTest, EveryTrustedBalancerForwardsItsCallers) {
    start({"--trusted-proxy", "127.0.0.1", "--trusted-proxy", "127.0.0.2/32"});
    const auto social = [&](const char* from, int key, const std::string& forwardedFor) {
        return forwardedSocial(key, forwardedFor, from);
    };
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(social(k % 2 ? "127.0.0.2" : "127.0.0.1", 200 + k, "198.51.100.9").rfind("PILOT ", 0), 0u) << k;
    EXPECT_EQ(social("127.0.0.2", 220, "198.51.100.9"), "ERR rate_limit");
    EXPECT_EQ(social("127.0.0.1", 221, "198.51.100.9"), "ERR rate_limit");
    EXPECT_EQ(social("127.0.0.3", 222, "198.51.100.9").rfind("PILOT ", 0), 0u);  // not a balancer
    EXPECT_EQ(social("127.0.0.2", 223, "198.51.100.10").rfind("PILOT ", 0), 0u);
}

// Every HELLO answered before the stop is kept: a stop never leaves a request half-done.
TEST_F(WorkshopFrontTest, ATermSignalUnderLoadStopsItCleanlyAndKeepsWhatItAnswered) {
    // Kept beyond the start, because the test opens the same database itself once the program has
    // ended.
    const std::vector<std::string> database = workshopDatabaseArgs(folder);
    server = std::make_unique<WorkshopProcess>(folder / "data", database);
    ASSERT_TRUE(server->start()) << server->output();
    std::atomic<bool> done{false};
    std::mutex lock;
    std::vector<int> acknowledged;
    std::vector<std::thread> clients;
    for (int t = 0; t < 8; ++t)
        clients.emplace_back([&, t] {
            for (int i = 0; !done && i < 100000; ++i) {
                // Thread t owns the numbers from t * 100000 to t * 100000 + 99999, so the highest
                // is 799999. Adding 1000000 for the second id keeps those apart from the first
                // ones.
                const int n = t * 100000 + i;
                if (server->post(hello(n) + " " + hexId(n + 1000000)) != "VERSION 0.30.0\n") continue;
                std::lock_guard<std::mutex> hold(lock);
                acknowledged.push_back(n);
            }
        });
    for (int i = 0; i < 500; ++i) {
        {
            std::lock_guard<std::mutex> hold(lock);
            if (acknowledged.size() >= 200) break;
        }
        poll(nullptr, 0, 10);
    }
    const int status = server->stop(SIGTERM);
    // Set after the stop, so the clients keep posting through the whole shutdown. Once they are
    // joined, acknowledged can be read without the lock.
    done = true;
    for (std::thread& c : clients) c.join();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);

    Store store;
    ASSERT_EQ(openStore(store, database.empty() ? (folder / "data" / "workshop.sqlite3").string() : database.back()), "");
    const int64_t now = databaseNowMs(store);
    for (int n : acknowledged)
        ASSERT_TRUE(pilotOnline(store, storedIdOf(hexId(n + 1000000)), now)) << "acknowledged HELLO " << n << " lost";
    closeStore(store);
}

// Whether the process blocks SIGTERM (it takes it by waiting for it), from /proc.
bool blocksTermSignal(pid_t pid) {
    // SigBlk is a hexadecimal mask in which signal n is bit n - 1. SIGTERM is 15, so a mask of
    // 4000 shifted right by 14 leaves 1. False when the process or the line is not there.
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("SigBlk:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// A stop signal at any moment of start-up, from the moment the program takes over its stop
// signals (before its database and its port), ends it with status 0, even while its stdout is
// a pipe so full that it cannot announce anything.
TEST_F(WorkshopFrontTest, ATermSignalDuringStartUpWithAFullStdoutStopsIt) {
    for (const int delayMs : {0, 2, 10, 50, 300}) {
        const auto data = folder / ("data-" + std::to_string(delayMs));
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        // Non-blocking while filling, so that the write which finds the pipe full fails and ends
        // the loop, where it would otherwise hang.
        fcntl(ends[1], F_SETFL, O_NONBLOCK);
        const std::string filler(4096, 'x');
        while (write(ends[1], filler.data(), filler.size()) > 0) {
        }
        // Blocking again before the fork: the flag belongs to the open pipe end, which the child
        // shares, and with it set the child's writes would fail at once and not get stuck.
        fcntl(ends[1], F_SETFL, 0);
        std::vector<std::string> args = {VANDREL_WORKSHOP_BINARY, "--listen", "127.0.0.1:0", "--data", data.string()};
        const auto database = workshopDatabaseArgs(data);
        args.insert(args.end(), database.begin(), database.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(ends[1], STDOUT_FILENO);
            close(ends[0]);
            close(ends[1]);
            execv(VANDREL_WORKSHOP_BINARY, argv.data());
            _exit(127);
        }
        close(ends[1]);
        // Until the program blocks SIGTERM, the signal's default action would kill it, which is
        // not an exit with status 0. The delay is counted from that point.
        for (int i = 0; i < 500 && !blocksTermSignal(pid); ++i) poll(nullptr, 0, 1);
        poll(nullptr, 0, delayMs);
        kill(pid, SIGTERM);
        // -1 reads as neither exited nor signalled, so if the 500 waits of 10 ms pass without an
        // end, the check below sees a program still running.
        int status = -1;
        for (int i = 0; i < 500 && waitpid(pid, &status, WNOHANG) == 0; ++i) poll(nullptr, 0, 10);
        if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "still running 5 s after SIGTERM " << delayMs << " ms into start-up";
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << " after " << delayMs << " ms";
        }
        // The read end stays open until now, since a write to a pipe without a reader fails and
        // does not block.
        close(ends[0]);
    }
}

}  // namespace
}  // namespace vandrel::test
