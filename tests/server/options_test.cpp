/*
 * Checks how command-line arguments become the server's settings, and which address the server
 * takes as the caller's when a balancer stands in between. The base folders are passed to the
 * parser as arguments, so the results do not depend on the environment of the test run. In the
 * second test the networks come out of the parser and go straight into the address check, so the
 * two are tested together.
 */
#include <gtest/gtest.h>

#include "server/options.h"

namespace vandrel {
namespace {

TEST(WorkshopOptionsTest, ReadsTheCommandLine) {
    const ParsedWorkshopOptions defaults = parseWorkshopOptions({}, "", "/home/pat");
    EXPECT_EQ(defaults.error, "");
    EXPECT_EQ(defaults.options.host, "127.0.0.1");
    EXPECT_EQ(defaults.options.port, 47832);
    EXPECT_EQ(defaults.options.clientVersion, "0.30.0");
    EXPECT_EQ(defaults.options.dataFolder, "/home/pat/.local/share/vandrel-workshop");
    // The first base folder wins when it is given; when it is empty, as above, the data goes under
    // .local/share in the home folder.
    EXPECT_EQ(parseWorkshopOptions({}, "/xdg", "/home/pat").options.dataFolder, "/xdg/vandrel-workshop");

    // Both base folders are empty here, which is no error because --data names the folder itself.
    const ParsedWorkshopOptions given = parseWorkshopOptions(
        {"--listen", "0.0.0.0:8080", "--data", "/srv/w", "--client-version", "0.31.2", "--threads", "2"}, "", "");
    EXPECT_EQ(given.error, "");
    EXPECT_EQ(given.options.host, "0.0.0.0");
    EXPECT_EQ(given.options.port, 8080);
    EXPECT_EQ(given.options.dataFolder, "/srv/w");
    EXPECT_EQ(given.options.clientVersion, "0.31.2");
    EXPECT_EQ(given.options.threads, 2);
    EXPECT_EQ(given.options.backupFile, "");
    EXPECT_EQ(parseWorkshopOptions({"--backup", "/srv/copy.sqlite3"}, "", "/h").options.backupFile, "/srv/copy.sqlite3");
    EXPECT_EQ(defaults.options.requestTimeoutSeconds, 10);
    EXPECT_EQ(defaults.options.idleTimeoutSeconds, 60);
    const ParsedWorkshopOptions timed =
        parseWorkshopOptions({"--request-timeout", "3", "--idle-timeout", "600"}, "", "/h");
    EXPECT_EQ(timed.error, "");
    EXPECT_EQ(timed.options.requestTimeoutSeconds, 3);
    EXPECT_EQ(timed.options.idleTimeoutSeconds, 600);
    EXPECT_TRUE(parseWorkshopOptions({"--help"}, "", "").options.help);
    EXPECT_EQ(defaults.options.database, "");
    const ParsedWorkshopOptions shared = parseWorkshopOptions({"--database", "postgresql:///w?host=/run/pg"}, "", "");
    EXPECT_EQ(shared.error, "");  // a shared database needs no data folder
    EXPECT_EQ(shared.options.database, "postgresql:///w?host=/run/pg");

    // The empty argument list is refused here, though it passes above with a home folder: with no
    // base folder at all, nothing says where the data goes.
    const std::vector<std::vector<std::string>> refused = {
        {"--listen", "8080"}, {"--listen", "host:70000"}, {"--listen", ":1"}, {"--client-version", "1.2"},
        {"--threads", "0"},   {"--data"},                 {"--port", "1"},    {},
        {"--database", "/srv/w/workshop.sqlite3"}, {"--request-timeout", "0"}, {"--idle-timeout", "3601"},
        {"--request-timeout", "1s"},
        {"--database", "postgresql:///w", "--backup", "/srv/copy.sqlite3"},  // that is pg_dump's job
    };
    for (const auto& args : refused) EXPECT_NE(parseWorkshopOptions(args, "", "").error, "") << args.size();
}

TEST(WorkshopOptionsTest, BelievesForwardedAddressesOnlyFromTheTrustedBalancers) {
    // Repeats the option once per entry, so this also checks that later ones add to the list and
    // do not replace it.
    const auto trusting = [](std::vector<std::string> proxies) {
        std::vector<std::string> args;
        for (const std::string& proxy : proxies) {
            args.push_back("--trusted-proxy");
            args.push_back(proxy);
        }
        const ParsedWorkshopOptions parsed = parseWorkshopOptions(args, "", "/h");
        EXPECT_EQ(parsed.error, "");
        return parsed.options.trustedProxies;
    };
    const auto two = trusting({"10.0.0.5", "10.0.0.6"});
    const auto networks = trusting({"10.1.0.0/16", "2001:db8:5::/48", "192.0.2.9/32"});
    // The cases point to the lists above, so those must outlive the table.
    struct Case {
        const char *peer, *forwarded;
        const std::vector<AddressNetwork>* trusted;
        const char* caller;
    };
    const std::vector<AddressNetwork> none;
    const Case cases[] = {
        {"10.0.0.5", "203.0.113.7", &two, "203.0.113.7"},
        {"10.0.0.6", "203.0.113.8", &two, "203.0.113.8"},               // the second balancer
        {"10.0.0.5", "1.2.3.4, 203.0.113.7", &two, "203.0.113.7"},      // the caller wrote the first
        {"10.0.0.7", "203.0.113.7", &two, "10.0.0.7"},                  // not a balancer
        {"198.51.100.2", "203.0.113.7", &two, "198.51.100.2"},
        {"10.0.0.5", "203.0.113.7", &none, "10.0.0.5"},                 // no balancer trusted
        {"10.0.0.5", "", &two, "10.0.0.5"},
        {"10.1.200.3", "203.0.113.7", &networks, "203.0.113.7"},        // inside 10.1.0.0/16
        {"10.2.0.1", "203.0.113.7", &networks, "10.2.0.1"},
        {"2001:db8:5:ffff::1", "203.0.113.7", &networks, "203.0.113.7"},  // inside the /48
        {"2001:db8:6::1", "203.0.113.7", &networks, "2001:db8:6::1"},
        {"fe80::1%eth0", "203.0.113.7", &networks, "fe80::1%eth0"},
        {"192.0.2.9", "203.0.113.7", &networks, "203.0.113.7"},
        {"192.0.2.10", "203.0.113.7", &networks, "192.0.2.10"},
        {"::ffff:10.1.0.1", "203.0.113.7", &networks, "203.0.113.7"},   // IPv4 seen through IPv6
    };
    for (const Case& c : cases)
        EXPECT_EQ(callerAddress(c.peer, c.forwarded, *c.trusted), c.caller) << c.peer << " " << c.forwarded;

    // Prefix bits that are not whole bytes, and a network that trusts everyone.
    EXPECT_EQ(callerAddress("10.0.0.130", "203.0.113.7", trusting({"10.0.0.128/25"})), "203.0.113.7");
    // A /25 compares three whole bytes and one bit of the fourth. That bit is set in 128 and 130
    // but not in 127, so this peer is outside.
    EXPECT_EQ(callerAddress("10.0.0.127", "203.0.113.7", trusting({"10.0.0.128/25"})), "10.0.0.127");
    EXPECT_EQ(callerAddress("2001:db8::1", "203.0.113.7", trusting({"::/0"})), "203.0.113.7");

    // The home folder is given here, so a missing data folder cannot be what causes the error.
    // Among the cases are prefixes one bit longer than an IPv4 address (32) and an IPv6 address
    // (128) allow.
    for (const char* bad : {"balancer", "10.0.0.5/33", "2001:db8::/129", "10.0.0.0/", "10.0.0.0/8x", "/8",
                            "10.0.0.5/-1", "fe80::1%eth0", ""})
        EXPECT_NE(parseWorkshopOptions({"--trusted-proxy", bad}, "", "/h").error, "") << bad;
}

}  // namespace
}  // namespace vandrel
