// The POST against real HTTP servers on loopback: what is sent, which answers count, and the
// five failure messages.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "../platform/environment.h"
#include "net/server_client.h"
#include "post_failure.h"
#include "test_server.h"

namespace vandrel {
namespace {

using test::failureOf;

// The test server answers an ordinary body with "ECHO " and that body, so the reply shows what
// arrived.
TEST(ServerClientPost, SendsThePostAsIsAndReturnsTheBody) {
    test::TestServer server;
    EXPECT_EQ(ServerClient::post("HELLO abc 0.30.0", server.target()), "ECHO HELLO abc 0.30.0");
    // An empty body with status 200 is a proper answer, not a failure.
    EXPECT_EQ(ServerClient::post("empty", server.target()), "");
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/vandrel/v1");
    EXPECT_EQ(seen[0].userAgent, "Vandrel/1");
    EXPECT_EQ(seen[0].contentType, "text/plain");
    EXPECT_EQ(seen[0].body, "HELLO abc 0.30.0");
}

// failureOf gives "(no failure)" for an answered request, so a status wrongly accepted would show
// up as that text.
TEST(ServerClientPost, AnythingButStatus200IsServerUnavailableAndRedirectsAreNotFollowed) {
    test::TestServer server;
    EXPECT_EQ(failureOf("redirect", server.target()), "Server unavailable");
    EXPECT_EQ(failureOf("error", server.target()), "Server unavailable");
    EXPECT_EQ(server.seen().size(), 2u);  // the redirect was not followed
}

// 1048576 is 1024 * 1024. The limit itself still passes and a single byte more fails the whole
// request; no shortened body is returned.
TEST(ServerClientPost, BodyIsCappedAtOneMebibyte) {
    test::TestServer server;
    EXPECT_EQ(ServerClient::post("bytes:1048576", server.target()).size(), 1048576u);
    EXPECT_EQ(failureOf("bytes:1048577", server.target()), "Invalid response");
}

// Three ways to get no answer: a port that nobody listens on, a server that never replies, and a
// host name that cannot be valid. Only the last has a message of its own.
TEST(ServerClientPost, UnreachableOrSilentServersFailTheRequest) {
    const ServerTarget closed{HttpEndpoint{"127.0.0.1", test::closedPort(), false, false, "/vandrel/v1"}, {}};
    EXPECT_EQ(failureOf("HELLO", closed), "Match request failed");
    test::SilentServer silent;
    // Only the send and receive limit is shortened to 300 ms; that is the one a silent server runs
    // into.
    EXPECT_EQ(failureOf("HELLO", silent.target({4000, 4000, 300})), "Match request failed");
    const ServerTarget badHost{HttpEndpoint{"bad host name", 80, false, false, "/vandrel/v1"}, {}};
    EXPECT_EQ(failureOf("HELLO", badHost), "Connection failed");
}

// Takes about five seconds of real time, since the limits are the ones the game uses.
TEST(ServerClientPost, RealTimeOutsLetASilentServerFailAfterFiveSeconds) {
    const ServerTarget target = ServerClient::modeTarget();
    EXPECT_EQ(target.timeouts.resolve, 4000);
    EXPECT_EQ(target.timeouts.connect, 4000);
    EXPECT_EQ(target.timeouts.sendReceive, 5000);
    test::SilentServer silent;
    // Only the timeouts are taken from the mode's target; the request goes to the silent server on
    // loopback.
    EXPECT_EQ(failureOf("HELLO", silent.target(target.timeouts)), "Match request failed");
}

// Bytes that keep trickling in never trip the idle limit; the whole request still ends by the
// sum of its phases' limits, as the step it was at.
TEST(ServerClientPost, ATricklingReplyFailsByTheOverallDeadline) {
    // Send and receive count separately in the sum: 100 + 100 + 2 * 400 = 1000 for the quick
    // limits below.
    EXPECT_EQ(HttpTimeouts{}.overall(), 18000);
    const HttpTimeouts quick{100, 100, 400};  // 1 s in all; a byte every 50 ms
    ASSERT_EQ(quick.overall(), 1000);
    test::TricklingServer headers = test::endlessHeaders();
    const auto start = std::chrono::steady_clock::now();
    // The message depends on how far the reply got: cut off in the headers it is a failed request,
    // cut off in the body an invalid response.
    EXPECT_EQ(failureOf("HELLO", headers.target(quick)), "Match request failed");
    test::TricklingServer body = test::endlessBody();
    EXPECT_EQ(failureOf("HELLO", body.target(quick)), "Invalid response");
    // Covers both requests, each ending after about a second. The byte every 50 ms keeps the 400
    // ms idle limit from ever ending them.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

// The proxy address has nothing listening, so a request fails exactly when it really goes through
// the proxy. The same server answers the direct one.
TEST(ServerClientPost, ProxyEnvironmentIsUsedOnlyWhenTheEndpointAsks) {
    test::TestServer server;
    test::ScopedEnvironment env;
    const std::string deadProxy = "http://127.0.0.1:" + std::to_string(test::closedPort());
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        env.set(name, deadProxy);
    // An inherited exemption for loopback would let the proxied request bypass the dead proxy and
    // succeed.
    for (const char* name : {"no_proxy", "NO_PROXY"}) env.set(name, std::nullopt);
    EXPECT_EQ(ServerClient::post("direct", server.target()), "ECHO direct");
    ServerTarget proxied = server.target();
    proxied.endpoint.useProxy = true;
    EXPECT_EQ(failureOf("proxied", proxied), "Match request failed");
}

// A session's requests share one connection; every check of a request holds on it, and after
// any failure the next request is served as if it were the first.
TEST(ServerClientSession, RequestsShareOneConnectionAndAFailureDoesNotPoisonTheNext) {
    test::TestServer server;
    HttpSession session;
    // Every request through this helper uses the one session. The "failed: " prefix keeps an error
    // message apart from a reply with the same words.
    const auto post = [&](const std::string& request, const ServerTarget& target) {
        try {
            return ServerClient::post(request, target, session);
        } catch (const ServerError& error) {
            return std::string("failed: ") + error.what();
        }
    };
    EXPECT_EQ(post("HELLO 1", server.target()), "ECHO HELLO 1");
    EXPECT_EQ(post("HELLO 2", server.target()), "ECHO HELLO 2");
    auto seen = server.seen();
    ASSERT_EQ(seen.size(), 2u);
    // The server sees the client's port, which stays the same as long as the connection does.
    EXPECT_EQ(seen[0].remotePort, seen[1].remotePort);
    EXPECT_EQ(ServerClient::post("once", server.target()), "ECHO once");  // without a session: a new one
    // `seen` is a copy from before this request, so the server is asked again for its latest
    // entry.
    EXPECT_NE(server.seen().back().remotePort, seen[1].remotePort);

    test::SilentServer silent;
    test::TricklingServer trickling = test::endlessBody();
    const ServerTarget closed{HttpEndpoint{"127.0.0.1", test::closedPort(), false, false, "/vandrel/v1"}, {}};
    // Failures by status, by size, by silence, by the overall deadline and by refusal. They leave
    // the connection in different states: some with a complete reply, others with one that is
    // unfinished or never came.
    const struct {
        const char* request;
        ServerTarget target;
        const char* failure;
    } failures[] = {
        {"redirect", server.target(), "failed: Server unavailable"},
        {"error", server.target(), "failed: Server unavailable"},
        {"bytes:1048577", server.target(), "failed: Invalid response"},
        {"hold", server.target({4000, 4000, 300}), "failed: Match request failed"},
        {"HELLO", silent.target({4000, 4000, 300}), "failed: Match request failed"},
        {"HELLO", trickling.target({100, 100, 400}), "failed: Invalid response"},  // the overall deadline
        {"HELLO", closed, "failed: Match request failed"},
    };
    for (const auto& f : failures) {
        EXPECT_EQ(post(f.request, f.target), f.failure) << f.request;
        // Goes to the working server through the same session right after the failure. The text
        // names the failed request, so a late reply to an earlier one could not pass for this
        // answer.
        EXPECT_EQ(post(std::string("after ") + f.request, server.target()), std::string("ECHO after ") + f.request);
    }
    // The size limit still lets a full mebibyte through on a session that has been through every
    // failure.
    EXPECT_EQ(post("bytes:1048576", server.target()).size(), 1048576u);
    for (const test::SeenRequest& request : server.seen()) EXPECT_EQ(request.path, "/vandrel/v1");  // no redirect followed
    // The "hold" request was given up by the client only; this lets the server finish with it.
    server.release();
}

// A request made while the session's connection is busy gets one of its own.
TEST(ServerClientSession, ARequestBesideOneInFlightIsServedOnAConnectionOfItsOwn) {
    test::TestServer server;
    HttpSession session;
    std::string held;
    std::thread holding([&] { held = ServerClient::post("hold", server.target(), session); });
    // Without this wait the second request might be sent first, and would then find the session's
    // connection free.
    ASSERT_TRUE(test::pollUntil([&] { return !server.seen().empty(); }));
    // Answered while the first is still held: the release comes only afterwards, so the second
    // cannot have queued behind it.
    EXPECT_EQ(ServerClient::post("beside", server.target(), session), "ECHO beside");
    server.release();
    holding.join();
    // Read only after the join, since the other thread writes it.
    EXPECT_EQ(held, "released");
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].remotePort, seen[1].remotePort);
    EXPECT_EQ(ServerClient::post("next", server.target(), session), "ECHO next");
    EXPECT_EQ(server.seen().back().remotePort, seen[0].remotePort);  // the session's own again
}

// The port counts only as a whole number from 1 to 65535. Anything else falls back to 47832: 0 and
// 65536 lie just outside, and "80x" is refused rather than read as 80.
TEST(ServerClientMode, TestsMayMoveTheLocalWorkshopPort) {
    test::ScopedEnvironment env;
    env.set("VANDREL_LOCAL_WORKSHOP", "1");
    const struct {
        std::optional<std::string> value;
        int port;
    } cases[] = {{"40123", 40123}, {"1", 1}, {"65535", 65535}, {std::nullopt, 47832}, {"", 47832},
                 {"0", 47832}, {"65536", 47832}, {"-5", 47832}, {"80x", 47832}, {"x80", 47832}};
    for (const auto& c : cases) {
        env.set("VANDREL_TEST_WORKSHOP_PORT", c.value);
        EXPECT_EQ(ServerClient::modeTarget().endpoint.port, c.port) << c.value.value_or("(unset)");
    }
    env.set("VANDREL_LOCAL_WORKSHOP", std::nullopt);
    EXPECT_EQ(ServerClient::modeTarget().endpoint.port, 443);  // the real server never moves
}

// The local workshop behind a TLS terminator: HTTPS to the name its certificate carries, the
// given authorities alone trusted; nothing changes without local workshop mode.
TEST(ServerClientMode, TestsMayPutTheLocalWorkshopBehindTls) {
    // The port is set for every row, so the last one also shows that it is ignored without local
    // mode: the port there is 443.
    test::ScopedEnvironment env;
    env.set("VANDREL_TEST_WORKSHOP_PORT", "40123");
    // An empty authority counts as none, so the second and third rows expect the same plain HTTP
    // target.
    const struct {
        std::optional<std::string> local, authority;
        std::string host;
        int port;
        bool secure;
        std::string trusted;
    } cases[] = {
        {"1", "/tmp/test-ca.pem", "localhost", 40123, true, "/tmp/test-ca.pem"},
        {"1", std::nullopt, "127.0.0.1", 40123, false, ""},
        {"1", "", "127.0.0.1", 40123, false, ""},
        {std::nullopt, "/tmp/test-ca.pem", VANDREL_GAME_SERVER_HOST, 443, true, ""},
    };
    for (const auto& c : cases) {
        env.set("VANDREL_LOCAL_WORKSHOP", c.local);
        env.set("VANDREL_TEST_WORKSHOP_CA", c.authority);
        SCOPED_TRACE(c.local.value_or("(unset)") + " " + c.authority.value_or("(unset)"));
        const ServerTarget t = ServerClient::modeTarget();
        EXPECT_EQ(t.endpoint.host, c.host);
        EXPECT_EQ(t.endpoint.port, c.port);
        EXPECT_EQ(t.endpoint.secure, c.secure);
        EXPECT_EQ(t.endpoint.trustedCaFile, c.trusted);
        // Loopback requests never ask for a proxy, with or without TLS; requests to the real
        // server do.
        EXPECT_EQ(t.endpoint.useProxy, !c.local.has_value());
        EXPECT_EQ(t.endpoint.path, "/vandrel/v1");
    }
}

TEST(ServerClientMode, LocalWorkshopOnlyForExactlyOne) {
    test::ScopedEnvironment env;
    // An authority left in the environment would turn the local target into HTTPS to localhost and
    // break the expectations below.
    env.set("VANDREL_TEST_WORKSHOP_CA", std::nullopt);
    // The value is compared as text: "01" is not read as a number, and the spaces in "1 " and " 1"
    // are not trimmed.
    const struct {
        std::optional<std::string> value;
        bool local;
    } cases[] = {{"1", true}, {std::nullopt, false}, {"", false}, {"true", false},
                 {"11", false}, {"01", false}, {"1 ", false}, {" 1", false}, {"0", false}};
    for (const auto& c : cases) {
        env.set("VANDREL_LOCAL_WORKSHOP", c.value);
        // The environment is read on each call, not once for the process; otherwise the rows could
        // not differ.
        const ServerTarget t = ServerClient::modeTarget();
        SCOPED_TRACE(c.value.value_or("(unset)"));
        EXPECT_EQ(ServerClient::isLocalWorkshop(), c.local);
        EXPECT_EQ(t.endpoint.path, "/vandrel/v1");
        if (c.local) {
            EXPECT_EQ(t.endpoint.host, "127.0.0.1");
            EXPECT_EQ(t.endpoint.port, 47832);
            EXPECT_FALSE(t.endpoint.secure);
            EXPECT_FALSE(t.endpoint.useProxy);
        } else {
            EXPECT_EQ(t.endpoint.host, VANDREL_GAME_SERVER_HOST);
            EXPECT_EQ(t.endpoint.port, 443);
            EXPECT_TRUE(t.endpoint.secure);
            EXPECT_TRUE(t.endpoint.useProxy);
        }
    }
}

}  // namespace
}  // namespace vandrel
