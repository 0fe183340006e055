// What an operator and a balancer see of the real program: GET /health, the log on standard
// output and GET /metrics.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <thread>

#include "../platform/test_folder.h"
#include "reply_view.h"
#include "server/store.h"
#include "test_database.h"
#include "throwaway_postgres.h"
#include "workshop_process.h"

namespace vandrel::test {
namespace {

using Clock = std::chrono::steady_clock;

// Polls GET path (at most 10 s) until its status is the one wanted; the last answer.
WorkshopProcess::Got awaitStatus(const WorkshopProcess& server, const std::string& path, int status) {
    // Gives back what the last try brought, so after a time-out the status is not the one asked
    // for and the caller has to check it. Status 0 means that the request itself failed.
    WorkshopProcess::Got got;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        got = server.get(path);
        if (got.status == status) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return got;
}

// The value of one series in a Prometheus text ("name{labels}" exactly as written); -1 when absent.
double seriesValue(const std::string& text, const std::string& series) {
    // The blank after the series is part of the match, so vandrel_queue_limit would not match a
    // longer name that starts the same. -1 can stand for absent because the series read here do
    // not go below zero, which lets the tests tell a missing series from one at 0.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(series + " ", 0) == 0) return std::stod(line.substr(series.size() + 1));
    return -1;
}

std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> found;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find(part) != std::string::npos) found.push_back(line);
    return found;
}

// A test that reads the log stops the server first: stop() waits for the thread that reads the
// output, and after that output() is complete. The stop in TearDown then returns -1 at once.
class WorkshopOperationsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()) << server.output(); }
    void TearDown() override {
        server.stop(SIGTERM);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // The database as runOnTestDatabase needs it: the SQLite file in the data folder when there
    // are no arguments, otherwise the value after the option.
    std::string databaseTarget() const {
        return databaseArgs.empty() ? (folder / "data" / "workshop.sqlite3").string() : databaseArgs[1];
    }
    // The order of these three matters: members are built as declared, databaseArgs is computed
    // from folder, and server from both.
    std::filesystem::path folder = freshTestFolder("vandrel-workshop-operations");
    std::vector<std::string> databaseArgs = workshopDatabaseArgs(folder);
    WorkshopProcess server{folder / "data", databaseArgs};
};

// A server facing a schema it does not speak (a newer server upgraded the database) leaves the
// balancer's rotation, and comes back when the schema is its own again; one started meanwhile
// refuses to start.
TEST_F(WorkshopOperationsTest, HealthFollowsTheDatabaseSchema) {
    const auto ready = server.get("/health");
    EXPECT_EQ(ready.status, 200);
    EXPECT_EQ(ready.body, "ok\n");
    // One above the version this build knows, so it stands for a newer server whatever the
    // constant is.
    const int future = kStoreSchemaVersion + 1;
    runOnTestDatabase(databaseTarget(), "UPDATE schema_version SET version = " + std::to_string(future));
    const auto outdated = awaitStatus(server, "/health", 503);
    ASSERT_EQ(outdated.status, 503) << outdated.body;
    EXPECT_NE(outdated.body.find("schema version " + std::to_string(future)), std::string::npos) << outdated.body;
    // An older server started now does not start at all: there is no way back down.
    std::vector<std::string> late = {"--listen", "127.0.0.1:0", "--data", (folder / "data").string()};
    late.insert(late.end(), databaseArgs.begin(), databaseArgs.end());
    std::string refused;
    // runWorkshop also returns non-zero for a program that could not run, so the text of the
    // refusal is checked as well.
    EXPECT_NE(runWorkshop(late, &refused), 0) << refused;
    EXPECT_NE(refused.find("made by a newer server"), std::string::npos) << refused;
    runOnTestDatabase(databaseTarget(), "UPDATE schema_version SET version = " + std::to_string(kStoreSchemaVersion));
    EXPECT_EQ(awaitStatus(server, "/health", 200).status, 200);
    server.stop(SIGTERM);
    EXPECT_FALSE(linesWith(server.output(), "\"event\":\"database_lost\"").empty()) << server.output();
    EXPECT_FALSE(linesWith(server.output(), "\"event\":\"database_back\"").empty()) << server.output();
}

// One line per request with its time, verb, status, latency and caller, and nothing the
// caller sent that could let someone else act in their name.
TEST_F(WorkshopOperationsTest, LogsEveryRequestWithoutItsSecrets) {
    const std::string runId = hexId(41), pilotKey = hexId(42), ticket = hexId(43);
    EXPECT_EQ(server.post("HELLO " + runId + " 0.30.0 " + pilotKey), "VERSION 0.30.0\n");
    EXPECT_NE(server.post("CREATE " + ticket + " random 8 0 50 0 1 lobby Quasimodo"), "");
    // No CREATE was made with this ticket, hence expired. This refusal and the next are bodies
    // under HTTP status 200, since post() returns an empty string for other statuses.
    EXPECT_EQ(server.post("POLL " + hexId(44)), "ERR expired\n");
    EXPECT_EQ(server.post("NONSENSE " + ticket), "ERR bad_request\n");
    server.get("/Vandrel/?friend=12345678");
    EXPECT_EQ(server.get("/nowhere").status, 404);
    server.stop(SIGTERM);
    const std::string out = server.output();
    const std::vector<std::string> requests = linesWith(out, "\"event\":\"request\"");
    // Starting the server makes no request, so the six lines are the calls above in their order.
    // ASSERT, because has() indexes them.
    ASSERT_EQ(requests.size(), 6u) << out;
    // The raw strings carry the delimiter re because the pattern contains a closing bracket
    // followed by a quote, as after (GET|POST), which would end a plain raw string. regex_match
    // spans the whole line, so an extra field in the log fails it too.
    const std::regex shape(
        R"re(\{"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z","event":"request","method":"(GET|POST)","path":"[^"]*",)re"
        R"re("verb":"[A-Za-z0-9]+","status":\d{3},"outcome":"[a-z_0-9]+","ms":\d+\.\d{3},"peer":"127\.0\.0\.1"\})re");
    for (const std::string& line : requests) EXPECT_TRUE(std::regex_match(line, shape)) << line;
    const auto has = [&](size_t i, const std::string& part) {
        EXPECT_NE(requests[i].find(part), std::string::npos) << requests[i] << " lacks " << part;
    };
    has(0, "\"verb\":\"HELLO\",\"status\":200,\"outcome\":\"ok\"");
    has(1, "\"verb\":\"CREATE\",\"status\":200,\"outcome\":\"ok\"");
    has(2, "\"verb\":\"POLL\",\"status\":200,\"outcome\":\"expired\"");
    // An unknown verb is logged under a fixed word and not as the caller wrote it; NONSENSE itself
    // is among the texts looked for below.
    has(3, "\"verb\":\"unreadable\",\"status\":200,\"outcome\":\"bad_request\"");
    // The path is logged without its query, so the number sent as friend stays out.
    has(4, "\"path\":\"/Vandrel/\",\"verb\":\"page\"");
    has(5, "\"path\":\"/nowhere\",\"verb\":\"http\",\"status\":404,\"outcome\":\"404\"");
    // The search covers the whole output, not just the request lines.
    for (const std::string& secret : {runId, pilotKey, ticket, hexId(44), std::string("Quasimodo"),
                                      std::string("12345678"), std::string("NONSENSE"), std::string("lobby")})
        EXPECT_EQ(out.find(secret), std::string::npos) << secret << " is in the log:\n" << out;
}

// The counters move with the requests, and the gauges read the rooms in the database.
TEST_F(WorkshopOperationsTest, MetricsCountRequestsRoomsAndPlayers) {
    const std::string before = server.get("/metrics").body;
    const std::string expired = "vandrel_requests_total{verb=\"POLL\",outcome=\"expired\"}";
    const std::string polls = "vandrel_request_duration_seconds_count{verb=\"POLL\"}";
    // Absent, not 0: this pair of verb and outcome has no line until it is first counted, whereas
    // the gauge of waiting rooms is there from the start.
    EXPECT_EQ(seriesValue(before, expired), -1) << before;
    EXPECT_EQ(seriesValue(before, "vandrel_database_up"), 1) << before;
    EXPECT_EQ(seriesValue(before, "vandrel_rooms{state=\"waiting\"}"), 0) << before;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(server.post("POLL " + hexId(60 + i)), "ERR expired\n");
    EXPECT_NE(server.post("CREATE " + hexId(70) + " random 8 0 50 0 1 lobby A"), "");
    // The creator's own poll succeeds and gives the room code that B joins with. It is also the
    // sixth POLL in the counts below.
    const ReplyView created = viewReply(server.post("POLL " + hexId(70)));
    ASSERT_TRUE(created.ok()) << created.error();
    EXPECT_TRUE(viewReply(server.post("JOIN " + hexId(71) + " " + created.code() + " lobby B")).ok());
    // QUICK adds a second room, so two rooms are waiting with three players: A, B and this one.
    EXPECT_NE(server.post("QUICK " + hexId(72)), "");
    const auto after = server.get("/metrics");
    EXPECT_EQ(after.status, 200);
    EXPECT_NE(after.contentType.find("text/plain"), std::string::npos);
    const std::string& text = after.body;
    EXPECT_EQ(seriesValue(text, expired), 5) << text;
    EXPECT_EQ(seriesValue(text, "vandrel_requests_total{verb=\"POLL\",outcome=\"ok\"}"), 1) << text;
    // The scrape at the top is counted; the one being read is not yet in its own answer.
    EXPECT_EQ(seriesValue(text, "vandrel_requests_total{verb=\"metrics\",outcome=\"ok\"}"), 1) << text;
    // Five expired polls and one good one. The +Inf bucket below has the same number, since
    // histogram buckets are cumulative.
    EXPECT_EQ(seriesValue(text, polls), 6) << text;
    EXPECT_EQ(seriesValue(text, "vandrel_request_duration_seconds_bucket{verb=\"POLL\",le=\"+Inf\"}"), 6) << text;
    EXPECT_GE(seriesValue(text, "vandrel_request_duration_seconds_bucket{verb=\"POLL\",le=\"10\"}"), 6) << text;
    EXPECT_EQ(seriesValue(text, "vandrel_rooms{state=\"waiting\"}"), 2) << text;
    EXPECT_EQ(seriesValue(text, "vandrel_players{state=\"waiting\"}"), 3) << text;
    EXPECT_EQ(seriesValue(text, "vandrel_rooms{state=\"playing\"}"), 0) << text;
    EXPECT_EQ(seriesValue(text, "vandrel_database_errors_total{during=\"request\"}"), 0) << text;
    EXPECT_EQ(seriesValue(text, "vandrel_queue_depth"), 0) << text;
    EXPECT_GT(seriesValue(text, "vandrel_queue_limit"), 0) << text;
    EXPECT_NE(text.find("# TYPE vandrel_request_duration_seconds histogram"), std::string::npos);
}

// A database that stops: /health turns 503 and requests fail as database errors, both logged;
// once it is back, so is the server, without a restart.
TEST(WorkshopDatabaseLossTest, HealthAndLogFollowTheDatabaseDownAndBack) {
    if (testingOnPostgres()) GTEST_SKIP() << "runs on a PostgreSQL of its own, in the SQLite run";
    if (!postgresInstalled()) GTEST_SKIP() << "SKIPPED: PostgreSQL (initdb) is not installed";
    const std::filesystem::path folder = shortTestFolder("vw-dbloss");
    {
        // Declared before the server and so destroyed after it. Both are gone when this block
        // ends, before the folder is removed.
        ThrowawayPostgres postgres(folder / "db");
        ASSERT_FALSE(postgres.url().empty());
        WorkshopProcess server(folder / "data", {"--database", postgres.url()});
        ASSERT_TRUE(server.start()) << server.output();
        EXPECT_EQ(server.get("/health").status, 200);
        runScript("throwaway-postgres.sh stop " + (folder / "db" / "pg").string());
        const auto down = awaitStatus(server, "/health", 503);
        EXPECT_EQ(down.status, 503);
        EXPECT_NE(down.body.find("does not answer"), std::string::npos) << down.body;
        EXPECT_EQ(server.post("HELLO " + hexId(1) + " 0.30.0"), "ERR unavailable\n");
        const std::string during = server.get("/metrics").body;
        EXPECT_EQ(seriesValue(during, "vandrel_database_up"), 0) << during;
        EXPECT_GE(seriesValue(during, "vandrel_database_errors_total{during=\"request\"}"), 1) << during;
        // With the database down the rooms cannot be counted, and the series is left out, not
        // shown as 0.
        EXPECT_EQ(seriesValue(during, "vandrel_rooms{state=\"waiting\"}"), -1) << during;
        runScript("throwaway-postgres.sh restart " + (folder / "db" / "pg").string());
        EXPECT_EQ(awaitStatus(server, "/health", 200).status, 200);
        // Every worker's connection was cut by the restart; none of them fails a request for it.
        std::vector<std::thread> callers;
        // Sized before the threads start, so that each writes an element of its own and no lock is
        // needed. Eight callers at once against the four server threads of WorkshopProcess give
        // the workers' cut connections a chance to be used.
        std::vector<std::string> replies(8);
        for (size_t i = 0; i < replies.size(); ++i)
            callers.emplace_back([&, i] { replies[i] = server.post("HELLO " + hexId(int(i) + 1) + " 0.30.0"); });
        for (std::thread& t : callers) t.join();
        for (const std::string& reply : replies) EXPECT_EQ(reply, "VERSION 0.30.0\n");
        server.stop(SIGTERM);
        const std::string out = server.output();
        const auto lost = linesWith(out, "\"event\":\"database_lost\"");
        const auto back = linesWith(out, "\"event\":\"database_back\"");
        // Exactly one of each: an outage is logged when it begins and when it ends, not again for
        // the polls and requests that fail in between.
        ASSERT_EQ(lost.size(), 1u) << out;
        ASSERT_EQ(back.size(), 1u) << out;
        EXPECT_LT(out.find(lost[0]), out.find(back[0]));
        EXPECT_TRUE(std::regex_search(back[0], std::regex(R"("down_ms":\d+)"))) << back[0];
        EXPECT_EQ(out.find("postgres@"), std::string::npos) << "the log shows the connection URL:\n" << out;
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace
}  // namespace vandrel::test
