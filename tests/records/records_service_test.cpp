// The records service against a stand-in server on loopback whose replies the test scripts:
// submission replies and back-off, record lines, level rows, board pages, and stale replies.
#include "records/records_service.h"

#include "records_fixture.h"
#include "test_server.h"

namespace vandrel {
namespace {

// Gives a test its own data folder, scripted server and service. A test scripts a reply, asks the
// service for something and drives the exchange with settle at a time it picks, so waits and
// back-off are checked without a real clock.
class RecordsServiceTest : public test::RecordsFolder {
protected:
    void SetUp() override {
        // The folder comes first: it points LOCALAPPDATA at the fresh test folder, and a service
        // created before that would work in the data folder of the machine running the tests.
        RecordsFolder::SetUp();
        service_ = RecordsService::create();
        // The target is held by the service object, so a test that replaces service_ with a new
        // one has to set it again.
        service_.target = server_.target();
    }
    // Polls at the given time until the exchanges in flight have been taken in.
    void settle(int64_t nowMs, bool screensOpen = true) {
        // This first poll starts whatever is due at nowMs. The loop below looks for exchanges in
        // flight before it polls again, so it ends at once when nothing was started.
        service_.pollRecords(nowMs, screensOpen);
        ASSERT_TRUE(test::pollUntil([&] {
            if (!service_.submission.valid() && !service_.query.valid()) return true;
            service_.pollRecords(nowMs, screensOpen);
            return false;
        }));
    }
    // The body the server saw last, or an empty string when nothing was sent, so a missing request
    // shows up as a failed comparison and back() is not called on an empty list.
    std::string lastRequest() {
        const auto seen = server_.seen();
        return seen.empty() ? std::string() : seen.back().body;
    }

    // Members are destroyed in reverse order, so the server declared here outlives the service
    // that talks to it.
    test::TestServer server_;
    RecordsService service_;
};

// Takes difficulty before level, the order of the request line, while PendingScore holds level
// before difficulty. The last field is the code universeCode gives for the universe, which need
// not equal its number.
PendingScore score(int32_t universe, int32_t difficulty, int32_t level, int64_t turns, int64_t ships) {
    return {universe, level, difficulty, turns, ships, universeCode(universe)};
}

// A best file is named by level, turns and ships. The new run of level 4 ties the stored 22 turns
// but has 140 ships against 150, so the stored best stands.
TEST_F(RecordsServiceTest, AWorseResultShowsTheBestWritesNoBestAndIsStillSent) {
    touch("campaign-records-1-1", "4 22 150.best");
    service_ = RecordsService::create();
    service_.target = server_.target();
    EXPECT_TRUE(service_.recordResult(score(1, 1, 4, 22, 140)));
    EXPECT_EQ(service_.resultLine, "Your best: 22 turns / 150 ships");
    EXPECT_EQ(files("campaign-records-1-1"), std::set<std::string>{"4 22 150.best"});
    // The file name of a waiting score is the same five numbers as its request: universe code,
    // difficulty, level, turns, ships.
    EXPECT_EQ(files("pending-scores"), std::set<std::string>{"1 1 4 22 140.score"});
    server_.setReply("SAVED2 22 150 KEPT Ann 1");
    // Screens are closed here: scores are sent regardless, and only queries wait for an open
    // screen.
    settle(0, false);
    const std::string key = service_.pilotKey;
    ASSERT_EQ(key.size(), 32u);
    EXPECT_EQ(lastRequest(), "SCORE2 " + key + " 1 1 4 22 140");
    EXPECT_TRUE(service_.queue.empty());
    EXPECT_TRUE(files("pending-scores").empty());
    // KEPT means the level record did not change hands, so there is no line to show for it.
    EXPECT_EQ(service_.recordLine, "");
}

TEST_F(RecordsServiceTest, AQueuedScoreOfUniverseThreeIsSentWithItsCode) {
    touch("pending-scores", "1003 1 5 30 10.score");
    // The service is made again after the file is laid out, so the stored score is in its queue
    // without any call to recordResult.
    service_ = RecordsService::create();
    service_.target = server_.target();
    server_.setReply("SAVED2 0 0 FIRST x 0");
    settle(0);
    EXPECT_EQ(lastRequest(), "SCORE2 " + service_.pilotKey + " 1003 1 5 30 10");
    EXPECT_TRUE(service_.queue.empty());
    EXPECT_TRUE(files("pending-scores").empty());
}

TEST_F(RecordsServiceTest, OnlyAScoreUnderTheOldUniverseCodeThreeMayBeAnsweredPlainly) {
    touch("pending-scores", "3 1 5 30 10.score");
    service_ = RecordsService::create();
    service_.target = server_.target();
    server_.setReply("SAVED\n");
    settle(0);
    EXPECT_EQ(lastRequest(), "SCORE2 " + service_.pilotKey + " 3 1 5 30 10");
    EXPECT_TRUE(service_.queue.empty());
    EXPECT_TRUE(files("pending-scores").empty());
    // Neither score carries the old code 3: a result of universe 3 recorded now gets its code from
    // universeCode. The plain reply therefore counts as a failure, the score stays queued and the
    // back-off doubles from 5 to 10.
    for (const PendingScore& s : {score(3, 1, 5, 30, 10), score(1, 1, 5, 30, 10)}) {
        ASSERT_TRUE(service_.recordResult(s));
        settle(0);
        EXPECT_EQ(service_.queue.size(), 1u);
        EXPECT_EQ(service_.backoff, 10);
        // Puts the service back to its starting state for the second score. Otherwise nextTry
        // would stand at 5000, and a poll at time 0 would send nothing.
        service_.queue.clear();
        service_.backoff = 5;
        service_.nextTry = 0;
    }
}

TEST_F(RecordsServiceTest, FirstRecordAndTakenRecordLines) {
    ASSERT_TRUE(service_.recordResult(score(2, 3, 7, 12, 40)));
    const std::string firstScore = service_.resultLine;
    // rfind from position 0 tests for a prefix; the amount after the plus sign is left open.
    EXPECT_EQ(firstScore.rfind("First score! 12 turns  /  +", 0), 0u) << firstScore;
    // A line feed separates values just as a space does, so this reads as holder - with count 0.
    server_.setReply("SAVED2 0 0 FIRST -\n0\n");
    settle(0);
    EXPECT_EQ(service_.recordLine, "First level record!");
    EXPECT_EQ(service_.resultLine, firstScore);

    ASSERT_TRUE(service_.recordResult(score(2, 3, 7, 11, 40)));
    // A new result clears the record line of the one before, so an old announcement cannot stand
    // beside it while its own reply is on the way.
    EXPECT_EQ(service_.recordLine, "");
    // Three pilots shared the old record. The line names Ann and counts the others, 3 - 1 = 2.
    server_.setReply("SAVED2 12 40 TAKEN Ann 3");
    settle(0);
    EXPECT_EQ(service_.recordLine, "Level record! Previously Ann and 2 more");
    EXPECT_EQ(service_.resultLine.rfind("Personal best! 12 to 11 turns", 0), 0u) << service_.resultLine;
}

TEST_F(RecordsServiceTest, OnlyTheScoreOfTheResultPanelChangesItsLines) {
    touch("pending-scores", "1 1 1 9 9.score");
    service_ = RecordsService::create();
    service_.target = server_.target();
    ASSERT_TRUE(service_.recordResult(score(1, 1, 2, 20, 5)));
    const std::string line = service_.resultLine;
    server_.setReply("SAVED2 0 0 FIRST x 0");
    // The older queued score goes first.
    ASSERT_TRUE(test::pollUntil([&] {
        // Polls by hand and stops when one score is left; settle could go on to take in the reply
        // to the second score as well.
        service_.pollRecords(0, false);
        return service_.queue.size() == 1;
    }));
    // The accepted score was for level 1, but the panel shows level 2, so both lines stay as they
    // were.
    EXPECT_EQ(service_.recordLine, "");
    EXPECT_EQ(service_.resultLine, line);
    settle(0);
    EXPECT_EQ(service_.recordLine, "First level record!");
}

TEST_F(RecordsServiceTest, ABetterResultMadeElsewhereBecomesTheDevicesBest) {
    ASSERT_TRUE(service_.recordResult(score(1, 0, 3, 25, 50)));
    // The reply holds this pilot's best as the server knows it: 20 turns with 70 ships, against 25
    // with 50 just played here. It replaces the local best on the panel and on disk, and the old
    // best file goes.
    server_.setReply("SAVED2 20 70 KEPT Bob 1");
    settle(0);
    EXPECT_EQ(service_.resultLine, "Your best: 20 turns / 70 ships");
    EXPECT_EQ(files("campaign-records-1-0"), std::set<std::string>{"3 20 70.best"});
}

TEST_F(RecordsServiceTest, FailedSubmissionsBackOffFromFiveToAHundredAndTwentySeconds) {
    ASSERT_TRUE(service_.recordResult(score(1, 1, 1, 10, 1)));
    int64_t now = 1000;
    // Replies that must not count as accepted: empty, cut short, with a negative or non-numeric
    // value, of another kind, or the plain form for a score whose code does not allow it.
    const std::vector<std::string> replies = {"", "SAVED2 1 1 FIRST", "SAVED2 -1 0 FIRST x 0", "SAVED\n",
                                              "RECORDS", "SAVED2 0 0 FIRST x -1", "error", "SAVED2 x 0 FIRST x 0"};
    // Seconds to wait after the reply of the same index. The wait doubles from 5 to 80, and the
    // next doubling, 160, is capped at 120.
    const std::vector<int64_t> waits = {5, 10, 20, 40, 80, 120, 120, 120};
    for (size_t i = 0; i < replies.size(); ++i) {
        server_.setReply(replies[i]);
        settle(now);
        // Times are in milliseconds and waits in seconds: the first failure at 1000 sets nextTry
        // to 6000, and the second, at 6000, sets it to 16000.
        EXPECT_EQ(service_.nextTry, now + waits[i] * 1000) << "reply " << i << ": " << replies[i];
        // Nothing is sent before the wait is over.
        const size_t sent = server_.seen().size();
        // One millisecond early is still too early, while the next round polls exactly at nextTry
        // and does send.
        service_.pollRecords(service_.nextTry - 1, false);
        EXPECT_FALSE(service_.submission.valid());
        EXPECT_EQ(server_.seen().size(), sent);
        now = service_.nextTry;
    }
    // Eight failures lose nothing: the score is still queued and its file still on disk, so it
    // would outlive a restart.
    EXPECT_EQ(service_.queue.size(), 1u);
    EXPECT_EQ(files("pending-scores").size(), 1u);
    server_.setReply("SAVED2 0 0 FIRST x 0");
    settle(now);
    EXPECT_TRUE(service_.queue.empty());
    // One accepted score brings the wait back to its start of 5.
    EXPECT_EQ(service_.backoff, 5);
}

TEST_F(RecordsServiceTest, LevelRowsJoinTheServersRowsWithTheDevicesBests) {
    touch("campaign-records-1-1", "2 30 5.best");
    touch("campaign-records-1-1", "3 9 9.best");
    service_.requestLevelRows(1, 1);
    // Rows are indexed by level number, and the device's own bests are there as soon as the rows
    // are asked for, before any reply.
    EXPECT_EQ(service_.levelRows[2].bestTurns, 30);
    EXPECT_FALSE(service_.rowsLoaded);
    // After the level come the pilot's own turns and ships, then a value that LevelRow keeps
    // fifth, then the record's turns and ships, holder, number of holders and whether the pilot is
    // one.
    server_.setReply("RECORDS\nLEVEL 2 25 6 24 20 8 Ann 2 0\nLEVEL 3 10 9 0 9 9 Me 1 1\n");
    settle(0);
    EXPECT_EQ(lastRequest(), "RECORDS " + service_.pilotKey + " 1 1");
    ASSERT_TRUE(service_.rowsLoaded);
    EXPECT_EQ(service_.errorText, "");
    // The server's 25 turns beat the device's 30, so both values of the server's result are taken,
    // and the best file below is replaced to match.
    EXPECT_EQ(service_.levelRows[2], (LevelRow{25, 6, 20, 8, 24, "Ann", 2, false}));
    EXPECT_EQ(service_.levelRows[3], (LevelRow{9, 9, 9, 9, 0, "Me", 1, true}));  // the device's is better
    EXPECT_EQ(files("campaign-records-1-1"), (std::set<std::string>{"2 25 6.best", "3 9 9.best"}));
}

TEST_F(RecordsServiceTest, ABrokenRecordsReplyLeavesTheRowsAsTheyWere) {
    touch("campaign-records-1003-2", "2 30 5.best");
    // In turn: level 0, the same level twice, a zero as the fifth value, no holders, a holder name
    // of 17 letters, a wrong first word and an empty reply.
    for (const char* reply : {"RECORDS LEVEL 0 1 1 0 5 5 Ann 1 0", "RECORDS LEVEL 2 1 1 0 5 5 Ann 1 0 LEVEL 2 1 1 0 5 5 Ann 1 0",
                              "RECORDS LEVEL 2 1 1 0 0 5 Ann 1 0", "RECORDS LEVEL 2 1 1 0 5 5 Ann 0 0",
                              "RECORDS LEVEL 2 1 1 0 5 5 AnnAnnAnnAnnAnnAn 1 0", "RECORD", ""}) {
        service_.requestLevelRows(3, 2);
        // Taken after the request, so it already holds the device's best for level 2; a half-read
        // reply that changed any row would show up against it.
        const std::vector<LevelRow> before = service_.levelRows;
        server_.setReply(reply);
        settle(0);
        EXPECT_EQ(service_.errorText, "Public records unavailable") << reply;
        EXPECT_FALSE(service_.rowsLoaded) << reply;
        EXPECT_EQ(service_.levelRows, before) << reply;
    }
    EXPECT_EQ(lastRequest(), "RECORDS " + service_.pilotKey + " 1003 2");
}

TEST_F(RecordsServiceTest, AReplyToAnOlderRequestOrToClosedScreensIsDropped) {
    test::TestServer slow;
    slow.holdAll();
    service_.target = slow.target();
    service_.requestBoard(1, 1, false);
    // This poll puts the board request on its way, and the server holds it until release.
    service_.pollRecords(0, true);
    ASSERT_TRUE(service_.query.valid());
    service_.requestLevelRows(1, 1);  // asked again while the board is on its way
    slow.release();
    ASSERT_TRUE(test::pollUntil([&] {
        service_.pollRecords(0, true);
        return service_.rowsLoaded || !service_.errorText.empty();
    }));
    EXPECT_FALSE(service_.board.has_value());
    // The loop above ends at the first error text. Had the old board reply been taken in, the text
    // would be the leaderboard's and this check would fail.
    EXPECT_EQ(service_.errorText, "Public records unavailable");  // the rows request's own reply

    service_.target = server_.target();
    server_.setReply("BOARD 0 0 ME 0");
    service_.requestBoard(1, 1, false);
    settle(0, false);  // screens closed: nothing is asked
    EXPECT_FALSE(service_.board.has_value());
    // The request is kept, not dropped, so the next poll with screens open sends it without being
    // asked again.
    EXPECT_TRUE(service_.requestWanted);
    settle(0, true);
    EXPECT_TRUE(service_.board.has_value());
}

TEST_F(RecordsServiceTest, AnAcceptedScoreRefreshesTheOpenScreenOfItsUniverse) {
    server_.setReply("BOARD 0 0 ME 0");
    service_.requestBoard(2, 1, false);
    settle(0);
    const int32_t generation = service_.generation;
    ASSERT_TRUE(service_.recordResult(score(2, 1, 3, 10, 1)));
    server_.setReply("SAVED2 0 0 FIRST x 0");
    // Polled by hand just until the score is accepted, so the generation can be compared and the
    // board reply scripted before the refresh is awaited.
    service_.pollRecords(0, true);
    ASSERT_TRUE(test::pollUntil([&] {
        service_.pollRecords(0, true);
        return service_.queue.empty();
    }));
    EXPECT_EQ(service_.generation, generation + 1);
    server_.setReply("BOARD 0 0 ME 0");
    settle(0);
    EXPECT_EQ(lastRequest(), "BOARD2 " + service_.pilotKey + " 2 1 TOP");
    // The first board, the score and one refresh: an accepted score asks for the open board once,
    // not repeatedly.
    EXPECT_EQ(server_.seen().size(), 3u);
}

TEST_F(RecordsServiceTest, BoardReplies) {
    // Twenty good rows, with the player at rank 14 and so at index 13.
    std::string rows;
    for (int i = 1; i <= 20; ++i)
        rows += " ROW " + std::to_string(i) + " P" + std::to_string(i) + " 3 900 40 " + (i == 14 ? "1" : "0");
    struct Case {
        bool aroundOwnRow;  // "near" is a macro of the Windows headers
        std::string reply;
        bool ok;
    };
    const std::string me = " ME 14 Me 3 900 40 1";
    std::string tooMany;
    // All the rows are well formed and their ranks lie within the 200 of the header, so it is
    // their number that gets the reply refused.
    for (int i = 1; i <= 102; ++i) tooMany += " ROW " + std::to_string(i) + " P 1 1 1 0";
    for (const Case& c : std::vector<Case>{
             {true, "BOARD 20 0" + me + rows, true},
             {false, "BOARD 20 0" + me + rows, true},
             {false, "BOARD 0 0 ME 0", true},
             {true, "BOARD 20 0 ME 0 ROW 0 P 1 1 1 0", false},
             {true, "BOARD 20 0 ME 0 ROW 1 AnnAnnAnnAnnAnnAn 1 1 1 0", false},
             {true, "BOARD 200 0 ME 0" + tooMany, false},
             {true, "BOARD 20 0 ME 14 Me 3 900 40 0" + rows, false},
             {true, "BOARD 5 2 ME 0 ROW 1 A 1 1 1 0 ROW 2 A 1 1 1 0 ROW 3 A 1 1 1 0 ROW 4 A 1 1 1 0", false},
             {true, "", false},
         }) {
        // Read again for each case, because accepted replies raise it by one and refused ones
        // leave it alone. The leaderboard screen goes by this count to place its page once per
        // board.
        const int32_t taken = service_.boardsTaken;
        service_.requestBoard(4, 0, c.aroundOwnRow);
        server_.setReply(c.reply);
        settle(0);
        EXPECT_EQ(lastRequest(), "BOARD2 " + service_.pilotKey + " 4 0 " + (c.aroundOwnRow ? "NEAR" : "TOP"));
        EXPECT_EQ(service_.board.has_value(), c.ok) << c.reply;
        EXPECT_EQ(service_.errorText, c.ok ? "" : "Leaderboard unavailable. Try again when online.") << c.reply;
        EXPECT_EQ(service_.boardsTaken, taken + (c.ok ? 1 : 0)) << c.reply;
        // The page the board opens on is the leaderboard screen's (its own tests).
        if (c.ok && c.aroundOwnRow) EXPECT_TRUE(service_.board->rows[13].isMe);
    }
}

TEST_F(RecordsServiceTest, WithoutAPilotKeyRequestsWaitAndTheScreenSaysWhy) {
    ASSERT_TRUE(service_.recordResult(score(1, 1, 1, 10, 1)));
    // Blocked only after the score was stored, and before any poll, so the service has no pilot
    // key yet and cannot make one.
    blockDataFolder();
    service_.requestBoard(1, 1, false);
    service_.pollRecords(5000, true);
    EXPECT_FALSE(service_.submission.valid());
    EXPECT_FALSE(service_.query.valid());
    // A missing key has its own wait of 30 seconds, 5000 + 30000, instead of the back-off that
    // starts at 5.
    EXPECT_EQ(service_.nextTry, 35000);
    EXPECT_EQ(service_.errorText, "Could not open this device's pilot profile.");
    // The screen's request is given up with an error text, while the score stays queued for the
    // next try.
    EXPECT_FALSE(service_.requestWanted);
    unblockDataFolder();
    server_.setReply("SAVED2 0 0 FIRST x 0");
    settle(35000, false);
    EXPECT_TRUE(service_.queue.empty());
    // Only the score was sent: the abandoned board request does not come back by itself.
    ASSERT_EQ(server_.seen().size(), 1u);
    EXPECT_EQ(server_.seen()[0].body.rfind("SCORE2 ", 0), 0u);
}

TEST_F(RecordsServiceTest, AScoreThatCouldNotBeStoredIsStillSentThisRun) {
    blockDataFolder();
    // False tells that the score was not stored; it is queued all the same.
    EXPECT_FALSE(service_.recordResult(score(1, 1, 1, 10, 1)));
    EXPECT_EQ(service_.queue.size(), 1u);
    // Set by hand, because the blocked folder would keep the service from making a key and nothing
    // would be sent.
    service_.pilotKey = std::string(32, 'a');
    server_.setReply("SAVED2 0 0 FIRST x 0");
    settle(0);
    EXPECT_TRUE(service_.queue.empty());
    EXPECT_EQ(service_.recordLine, "First level record!");
}

}  // namespace
}  // namespace vandrel
