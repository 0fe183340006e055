// The service clock: an outage of every server (or of the database) is a pause for the rooms,
// not a silence of their players; and polls that change nothing leave the rooms' rows alone.
#include <gtest/gtest.h>

#include "mapgen/map_spec.h"
#include "server/referee.h"
#include "server/service_clock.h"
#include "service_fixture.h"
#include "sim/snapshot.h"

namespace vandrel::test {
namespace {

TEST(ServiceClock, StandsStillThroughAnOutageAndGoesOnFromThereAfterTheNextBeat) {
    ServiceClockRow row;
    EXPECT_EQ(serviceTime(5000, row).nowMs, 5000);  // before any beat: the wall clock
    row.beatMs = 10'000;
    row.creditMs = 700;
    row.resumedMs = 3000;
    EXPECT_EQ(serviceTime(10'000 + kOutageAfterMs, row).nowMs, 10'000 + kOutageAfterMs - 700);
    EXPECT_EQ(serviceTime(10'000 + kOutageAfterMs, row).resumedMs, 3000);
    // Silent for longer: the clock waits where the outage began, and nobody's silence grows.
    for (int64_t wall : {int64_t(20'000), int64_t(400'000)}) {
        const ServiceTime stopped = serviceTime(wall, row);
        EXPECT_EQ(stopped.nowMs, 10'000 + kOutageAfterMs - 700) << wall;
        EXPECT_EQ(stopped.resumedMs, stopped.nowMs) << wall;
    }
    // The beat after the outage credits it (as the store does): the clock goes on, never back.
    ServiceClockRow after = row;
    after.beatMs = 400'000;
    after.creditMs = row.creditMs + (400'000 - row.beatMs - kOutageAfterMs);
    after.resumedMs = row.beatMs + kOutageAfterMs - row.creditMs;
    EXPECT_EQ(serviceTime(400'000, after).nowMs, serviceTime(400'000, row).nowMs);
    EXPECT_EQ(serviceTime(401'000, after).nowMs, serviceTime(400'000, row).nowMs + 1000);
    EXPECT_EQ(serviceTime(401'000, after).resumedMs, after.resumedMs);
}

class OutageTest : public ServiceFixture {
protected:
    // The running servers' beats while `ms` pass.
    void serve(int64_t ms) {
        for (int64_t passed = 0; passed < ms; passed += kClockBeatMs) {
            now += kClockBeatMs;
            beat();
        }
    }
    void beat() {
        ASSERT_TRUE(beginRequest(service.store));
        ASSERT_TRUE(beatServiceClock(service.store, now, kOutageAfterMs));
        ASSERT_TRUE(commitRequest(service.store));
    }
    // A started private room of tickets hexId(first) (the host) and hexId(first + 1).
    std::string startRoom(int first, bool live, bool start = true) {
        MapSettings settings = defaultMapSettings();
        settings.seed = 20261221;
        settings.planetCount = 12;
        settings.mode = live ? MatchMode::RealTime : MatchMode::TurnBased;
        const ReplyView created = ask("CREATE " + hexId(first) + " map " + MapSpec::fromSettings(settings).code() +
                                      " 0 1 lobby Host");
        EXPECT_TRUE(created.ok()) << created.error();
        EXPECT_TRUE(ask("JOIN " + hexId(first + 1) + " " + created.code() + " lobby").ok());
        if (start) {
            EXPECT_EQ(ask("START " + hexId(first)).status(), "playing");
        }
        return created.code();
    }
    int64_t liveTick(const ReplyView& view, int32_t seat) {
        auto read = readSnapshot(view.line2, seat, MatchMode::RealTime, int64_t(1) << 40);
        if (!read) {
            ADD_FAILURE() << read.error;
            return -1;
        }
        return read.value->tick;
    }
};

// Every server stopped (or the database down) for 40 s or 5 minutes: both players of every
// room come back within 30 s of the return and play on where they were; a player who does not
// come back leaves 30 s after the return, as a silent one would.
TEST_F(OutageTest, AnOutageOfEveryServerEndsNoMatchThatBothPlayersResume) {
    for (const int64_t outageMs : {int64_t(40'000), int64_t(300'000)}) {
        SCOPED_TRACE(outageMs);
        const int base = outageMs == 40'000 ? 100 : 200;
        beat();
        startRoom(base + 1, false);           // turn based, between turns
        startRoom(base + 3, true);            // real time
        startRoom(base + 5, false, false);    // a private room waiting for its host
        startRoom(base + 7, false);           // turn based; its second player never comes back
        const int everyone[] = {1, 2, 3, 4, 5, 6, 7, 8};
        int64_t tickBefore = 0;
        for (int second = 0; second < 3; ++second) {
            serve(1000);
            for (int n : everyone) ASSERT_TRUE(ask("POLL " + hexId(base + n)).ok()) << n;
            tickBefore = liveTick(ask("POLL " + hexId(base + 3)), 1);
        }
        ASSERT_TRUE(ask("TURN " + hexId(base + 1) + " 1 0 0").ok());

        now += outageMs;  // nothing runs: no beat, no request
        // Back: a request may come before the first beat of the returned servers.
        EXPECT_EQ(ask("POLL " + hexId(base + 1)).others(), 0);
        beat();
        serve(10'000);
        for (int n : {1, 3, 5, 7}) EXPECT_TRUE(ask("POLL " + hexId(base + n)).ok()) << n;
        serve(15'000);
        for (int n : {1, 2, 3, 4, 5, 6, 7}) {
            const ReplyView view = ask("POLL " + hexId(base + n));
            ASSERT_TRUE(view.ok()) << n << ": " << view.error();
            EXPECT_EQ(view.status(), n == 5 || n == 6 ? "waiting" : "playing") << n;
            EXPECT_EQ(view.roster()[0], 2) << n;
        }
        const ReplyView turnRoom = ask("POLL " + hexId(base + 2));
        EXPECT_EQ(turnRoom.turn(), 0);  // the turn's 90 s are not over yet
        EXPECT_EQ(turnRoom.others(), 1);  // and the commitment made before the outage holds
        const int64_t tickAfter = liveTick(ask("POLL " + hexId(base + 4)), 2);
        EXPECT_GE(tickAfter, tickBefore + 250);
        EXPECT_LE(tickAfter, tickBefore + 250 + kOutageAfterMs / kLiveTickMs + 10);  // no racing through the outage

        serve(6'000);  // 31 s after the return
        EXPECT_EQ(ask("POLL " + hexId(base + 7)).roster()[0], 1);
        EXPECT_EQ(ask("POLL " + hexId(base + 8)).error(), "expired");
        for (int n : {1, 2, 3, 4, 5, 6}) ask("LEAVE " + hexId(base + n));
    }
}

// Rooms left alone keep their rows over an outage longer than the sweep's limit.
TEST_F(OutageTest, AnOutageLongerThanTheSweepLimitRemovesNoRoom) {
    beat();
    const std::string code = startRoom(1, false);
    serve(1000);
    now += kEmptyRoomCloseMs + kTicketTimeoutMs + 60'000;
    beat();
    serve(11'000);
    send("HELLO " + hexId(9) + " 0.30.0");  // any request sweeps
    EXPECT_TRUE(roomCodeInUse(service.store, code));
    EXPECT_EQ(ask("POLL " + hexId(2)).status(), "playing");
}

// A POLL that finds nothing to change (a turn-based room between turns, a lobby) does not
// rewrite the room's row; it records its player as seen every kSeenRefreshMs.
TEST_F(OutageTest, APollThatChangesNothingLeavesTheRoomRowAlone) {
    const std::string turnRoom = startRoom(1, false);
    const std::string lobby = startRoom(3, false, false);
    const std::string liveRoom = startRoom(5, true);
    const auto touched = [&](const std::string& code) {
        return firstValueOnTestDatabase(database, "SELECT body FROM rooms WHERE code = '" + code + "'");
    };
    const std::string turnTouched = touched(turnRoom), lobbyTouched = touched(lobby);
    for (int second = 1; second < int(kSeenRefreshMs / 1000); ++second) {
        now += 1000;
        const std::string liveTouched = touched(liveRoom);
        for (int n : {1, 2, 3, 4, 5, 6}) ASSERT_TRUE(ask("POLL " + hexId(n)).ok()) << n;
        EXPECT_EQ(touched(turnRoom), turnTouched) << second;
        EXPECT_EQ(touched(lobby), lobbyTouched) << second;
        EXPECT_NE(touched(liveRoom), liveTouched) << second;  // its clock moved
    }
    now += 1000;
    ASSERT_TRUE(ask("POLL " + hexId(1)).ok());
    ASSERT_TRUE(ask("POLL " + hexId(3)).ok());
    EXPECT_NE(touched(turnRoom), turnTouched);
    EXPECT_NE(touched(lobby), lobbyTouched);
    ASSERT_TRUE(ask("TURN " + hexId(2) + " 1 0 0").ok());  // anything else is written at once
    EXPECT_EQ(ask("POLL " + hexId(1)).others(), 1);
}

// Seen only now and then, a player who polled every second and went silent still leaves
// between 25 and 30 s after the last poll.
TEST_F(OutageTest, APlayerWhoPolledEverySecondLeavesAfterTwentyFiveToThirtySecondsOfSilence) {
    startRoom(1, false);
    for (int second = 0; second < 7; ++second) {
        now += 1000;
        ask("POLL " + hexId(1));
        ask("POLL " + hexId(2));
    }
    int64_t silent = 0;
    while (ask("POLL " + hexId(1)).roster()[0] == 2 && silent < 40'000) {
        now += 1000;
        silent += 1000;
    }
    EXPECT_GE(silent, kTicketTimeoutMs - kSeenRefreshMs);
    EXPECT_LE(silent, kTicketTimeoutMs);
    EXPECT_EQ(ask("POLL " + hexId(2)).error(), "expired");
}

}  // namespace
}  // namespace vandrel::test
