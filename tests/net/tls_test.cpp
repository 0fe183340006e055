// Certificates are always verified: an HTTPS server on loopback with a certificate the
// system does not trust is refused before any request reaches it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "../platform/test_folder.h"
#include "net/server_client.h"

namespace vandrel {
namespace {

// Starts an HTTPS server with a freshly made self-signed certificate and checks that
// ServerClient::post() gives up before its request reaches the handler. A second client with
// verification switched off then gets an answer from the same server, which shows that the
// certificate, not a broken server, caused the refusal. The request count must be read before that
// second client adds to it.
TEST(ServerClientTls, UntrustedCertificateIsRefused) {
    const std::filesystem::path folder = test::freshTestFolder("vandrel-tls");
    const std::string key = (folder / "key.pem").string(), cert = (folder / "cert.pem").string();
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                             " -addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert +
                             " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a certificate";

    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    std::atomic<int> requests = 0;
    server.Post(".*", [&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        res.set_content("VERSION 9.9.9", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    // From here until join() the checks are EXPECTs: an early return would destroy a joinable
    // thread, which ends the whole program.
    std::thread thread([&] { server.listen_after_bind(); });

    const ServerTarget target{HttpEndpoint{"127.0.0.1", port, true, false, "/vandrel/v1"}, {}};
    std::string failure = "(no failure)";
    try {
        ServerClient::post("HELLO", target);
    } catch (const ServerError& error) {
        failure = error.what();
    }
    EXPECT_EQ(failure, "Match request failed");
    EXPECT_EQ(requests.load(), 0);
    // The server itself answers a client that skips verification.
    httplib::SSLClient unchecked("127.0.0.1", port);
    unchecked.enable_server_certificate_verification(false);
    const auto answer = unchecked.Post("/vandrel/v1", "HELLO", "text/plain");
    EXPECT_TRUE(answer && answer->status == 200);
    server.stop();
    thread.join();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vandrel
