// The greeting cycle against a loopback server: version notices, the refused key, goodbye.
#include <gtest/gtest.h>

#include "net/presence_client.h"
#include "test_server.h"

namespace vandrel {
namespace {

// Runs PresenceClient through its greetings on loopback and checks both the lines the server
// received and what the client made of the reply. The tests own the clock, passing `now` to
// update(), while the network exchange takes real time, so greet() polls until the answer has been
// read. A reply must be set on the server before the greeting it is meant to answer.
const std::string kKey = "00112233445566778899aabbccddeeff";

// Drives the client from `now` until the greeting it starts has been answered and read.
void greet(PresenceClient& presence, int64_t& now, const std::string& key) {
    // A greeting must be due at `now`, or nothing is in flight and the assertion below fails. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    presence.update(now, key);
    ASSERT_TRUE(presence.requestInFlight()) << "at " << now;
    ASSERT_TRUE(test::pollUntil([&] {
        // The clock moves 100 ms per poll, so `now` ends at the update that read the reply, and
        // callers count their 20 s from there.
        now += 100;
        presence.update(now, key);
        return !presence.requestInFlight();
    }));
}

std::vector<std::string> bodies(test::TestServer& server) {
    std::vector<std::string> out;
    for (const auto& seen : server.seen()) out.push_back(seen.body);
    return out;
}

TEST(PresenceClient, NewerVersionIsAnnouncedOncePerVersion) {
    test::TestServer server;
    server.setReply("VERSION 0.31.0\n");
    PresenceClient presence("0.30.0", server.target());
    int64_t now = 0;
    greet(presence, now, "");
    // Asking with false returns nothing and does not use the notice up, so the next call with true
    // still gets it.
    EXPECT_EQ(presence.takeUpdateNotice(false), "");
    EXPECT_EQ(presence.takeUpdateNotice(true), "0.31.0");
    EXPECT_EQ(presence.takeUpdateNotice(true), "");

    // Nothing goes out before 20 s have passed; then the same offer announces nothing more.
    presence.update(now + 19999, "");
    // The pause runs from reading the reply, not from sending: with a greeting sent at 0 and read
    // at 100, 20099 is still too early and 20100 is due.
    EXPECT_FALSE(presence.requestInFlight());
    now += 20000;
    greet(presence, now, "");
    EXPECT_EQ(presence.takeUpdateNotice(true), "");

    server.setReply("VERSION 1.0.0");
    now += 20000;
    greet(presence, now, "");
    EXPECT_EQ(presence.takeUpdateNotice(true), "1.0.0");

    const auto sent = bodies(server);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], "HELLO " + presence.runId() + " 0.30.0");
    EXPECT_EQ(presence.runId().size(), 32u);
    EXPECT_EQ(sent[2], sent[0]);  // one run id for the whole run
}

TEST(PresenceClient, RepliesThatClearOrKeepTheNewestVersion) {
    // A well-formed version no newer than the client's own 0.30.0 clears the offer, and a newer
    // one replaces it. Malformed versions, errors and other verbs leave 0.31.0 standing. With the
    // empty reply the server falls back to its echo, so the client reads "ECHO HELLO ...".
    const struct {
        const char* reply;
        const char* newest;  // after a first offer of 0.31.0
    } cases[] = {
        {"VERSION 0.30.0", ""},         {"VERSION 0.29.9", ""},          {"VERSION 1.0.0", "1.0.0"},
        {"VERSION 0.30.1234567", "0.31.0"}, {"VERSION 0.31", "0.31.0"},   {"VERSION 0.31.0.1", "0.31.0"},
        {"VERSION 0.32.0 beta", "0.31.0"}, {"ERR rate_limit", "0.31.0"},  {"", "0.31.0"},
        {"HELLO 0.32.0", "0.31.0"},
    };
    test::TestServer server;
    for (const auto& c : cases) {
        PresenceClient presence("0.30.0", server.target());
        int64_t now = 0;
        server.setReply("VERSION 0.31.0");
        greet(presence, now, "");
        server.setReply(c.reply);
        now += 20000;
        greet(presence, now, "");
        EXPECT_EQ(presence.newestVersion(), c.newest) << c.reply;
    }
}

TEST(PresenceClient, RefusedKeyIsDroppedAtOnceAndOnlyWhenItWasSent) {
    test::TestServer server;
    server.setReply("ERR expired");
    PresenceClient withKey("0.30.0", server.target());
    int64_t now = 0;
    greet(withKey, now, kKey);
    withKey.update(now, kKey);  // HELLO again at once, without the key
    EXPECT_TRUE(withKey.requestInFlight());
    server.setReply("VERSION 0.30.0");
    ASSERT_TRUE(test::pollUntil([&] {
        withKey.update(now += 100, kKey);
        return !withKey.requestInFlight();
    }));
    now += 20000;
    greet(withKey, now, kKey);
    const std::string hello = "HELLO " + withKey.runId() + " 0.30.0";
    // The key was passed to every update, yet only the first HELLO carries it: once refused, it
    // stays out of the immediate repeat and of the greeting 20 s later.
    EXPECT_EQ(bodies(server), (std::vector<std::string>{hello + " " + kKey, hello, hello}));

    test::TestServer other;
    other.setReply("ERR bad_request");
    PresenceClient noKey("0.30.0", other.target());
    now = 0;
    greet(noKey, now, "");
    noKey.update(now, "");
    EXPECT_FALSE(noKey.requestInFlight());  // ignored: the next HELLO waits 20 s
    EXPECT_EQ(bodies(other), (std::vector<std::string>{"HELLO " + noKey.runId() + " 0.30.0"}));
}

TEST(PresenceClient, FailedGreetingWaitsTwentySeconds) {
    const ServerTarget closed{HttpEndpoint{"127.0.0.1", test::closedPort(), false, false, "/vandrel/v1"}, {}};
    PresenceClient presence("0.30.0", closed);
    int64_t now = 0;
    greet(presence, now, kKey);
    presence.update(now + 19999, kKey);
    EXPECT_FALSE(presence.requestInFlight());
    presence.update(now + 20000, kKey);
    EXPECT_TRUE(presence.requestInFlight());
}

TEST(PresenceClient, GoodbyeOnlyAfterAVersionAndNeverWaits) {
    test::TestServer server;
    server.setReply("ERR rate_limit");
    PresenceClient early("0.30.0", server.target());
    int64_t now = 0;
    early.sayGoodbye();  // nothing sent yet
    greet(early, now, "");
    early.sayGoodbye();  // no VERSION reply yet
    EXPECT_EQ(server.seen().size(), 1u);

    server.setReply("VERSION 0.30.0");
    PresenceClient presence("0.30.0", server.target());
    greet(presence, now, "");
    server.holdAll();  // the goodbye must not wait for this
    presence.sayGoodbye();
    // The server records a request before holding it, so the BYE appears as the third body, after
    // one HELLO from each client, while still unanswered.
    EXPECT_TRUE(test::pollUntil([&] { return server.seen().size() == 3; }));
    EXPECT_EQ(server.seen()[2].body, "BYE " + presence.runId());
}

TEST(PresenceClient, PilotKeyNeverReachesTheOutput) {
    test::TestServer server;
    server.setReply("ERR expired");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        // The inner block destroys the client before the captures are read, so output from its
        // destructor is searched as well.
        PresenceClient presence("0.30.0", server.target());
        int64_t now = 0;
        greet(presence, now, kKey);
        greet(presence, now, kKey);
    }
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_EQ(out.find(kKey), std::string::npos);
    // Shows that the key was really sent; otherwise the search above would prove nothing.
    EXPECT_NE(server.seen().front().body.find(kKey), std::string::npos);
}

}  // namespace
}  // namespace vandrel
