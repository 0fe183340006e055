/*
 * Plays rooms, matches and presence against a service by sending request lines and checking the
 * reply words, the boards read out of them and what the store holds. Time passes when a test adds
 * to now, and the next request makes the server catch up: expired tickets, overdue turns and
 * real-time ticks all show in its reply. Tickets and pilot keys come from hexId, so a number
 * stands for one client through a test. Most tests build a room first and depend on the exact
 * order of requests after it, since each request can change the room for the next.
 */
#include <gtest/gtest.h>

#include "service_fixture.h"
#include "protocol/online_messages.h"
#include "server/referee.h"
#include "server/stored_id.h"
#include "sim/snapshot.h"
#include "test_player.h"

namespace vandrel::test {
namespace {

using ServiceTest = ServiceFixture;

// An unreadable board is recorded as a failure and an empty GameState comes back, so the caller
// runs on without touching a missing value.
GameState board(const std::string& text, int32_t seat, MatchMode mode) {
    auto read = readSnapshot(text, seat, mode, int64_t(1) << 40);
    EXPECT_TRUE(read) << read.error << " in " << text;
    return read ? *read.value : GameState();
}

// The orders a player would give: half the ships of every own planet to the next planet.
std::string someOrders(const GameState& state, int32_t& count) {
    // Each order begins with a space, so the text can follow the count directly in a TURN line.
    std::string fields;
    count = 0;
    for (size_t i = 0; i < state.planets.size(); ++i) {
        // One ship is not enough, because half of 1 rounds down to an order of 0 ships; 9 ships
        // send 4.
        if (state.planets[i].owner != 1 || state.planets[i].ships < 2) continue;
        // The remainder wraps the last planet round to planet 0, which keeps the target on the
        // board.
        fields += " " + std::to_string(i) + " " + std::to_string((i + 1) % state.planets.size()) + " " +
                  std::to_string(state.planets[i].ships / 2);
        ++count;
    }
    return fields;
}

TEST_F(ServiceTest, PresenceAnswersTheVersionAndKnowsWhoIsOnline) {
    EXPECT_EQ(send("HELLO " + hexId(1) + " 0.30.0 " + hexId(50)), "VERSION 0.30.0\n");
    // A client naming another version gets the same answer, so the reply does not echo the
    // request.
    EXPECT_EQ(send("HELLO " + hexId(2) + " 0.29.1"), "VERSION 0.30.0\n");
    // One key in capitals, one too short and one of the right length ending in a letter that is no
    // hex digit: each is refused as a whole request.
    for (const std::string key : {"0123456789ABCDEF0123456789ABCDEF", "0123", "0123456789abcdef0123456789abcdeg"})
        EXPECT_EQ(send("HELLO " + hexId(3) + " 0.30.0 " + key), "ERR bad_request\n") << key;
    // Presence lasts about a minute from the HELLO: 59 seconds later the pilot is online, 61
    // seconds later not. The store is asked by storedIdOf, as it does not hold the key itself.
    EXPECT_TRUE(pilotOnline(service.store, storedIdOf(hexId(50)), now + 59000));
    EXPECT_FALSE(pilotOnline(service.store, storedIdOf(hexId(50)), now + 61000));
    EXPECT_FALSE(pilotOnline(service.store, storedIdOf(hexId(51)), now));
    // BYE names just the ticket, yet it takes the pilot announced with that ticket offline.
    EXPECT_EQ(send("BYE " + hexId(1)), "OK\n");
    EXPECT_FALSE(pilotOnline(service.store, storedIdOf(hexId(50)), now + 1000));
    now += 2000;
    send("HELLO " + hexId(1) + " 0.30.0 " + hexId(50));
    EXPECT_TRUE(pilotOnline(service.store, storedIdOf(hexId(50)), now));
    // Another client's HELLO three hours later clears the old presence. The check then asks with
    // the time of the old HELLO, when a row still there would count as online, so false means the
    // row is gone and not merely out of date.
    now += 3 * 3600 * 1000;
    send("HELLO " + hexId(2) + " 0.30.0 " + hexId(51));
    EXPECT_FALSE(pilotOnline(service.store, storedIdOf(hexId(50)), now - 3 * 3600 * 1000));  // long gone
}

TEST_F(ServiceTest, TheDatabaseKeepsNoTicketOrPilotKeyInTheClear) {
    send("HELLO " + hexId(60) + " 0.30.0 " + hexId(50));
    startPrivateRoom(2, 0, false);
    // The store is closed while its contents are read from outside, and opened again below on the
    // same database.
    closeStore(service.store);
    const std::string stored = everythingStored(database);
    // Finding the stored form of ticket 1 shows that the dump really covers the room's tickets;
    // without it the searches below would also pass on an empty dump.
    EXPECT_NE(stored.find(storedIdOf(hexId(1))), std::string::npos);
    for (int n : {1, 2, 50}) EXPECT_EQ(stored.find(hexId(n)), std::string::npos) << n;
    ASSERT_EQ(openStore(service.store, database), "");
    // A ticket sent in the clear still finds its room, though the database has only its stored
    // form.
    EXPECT_TRUE(ask("POLL " + hexId(2)).ok());
}

TEST_F(ServiceTest, TheSchemaVersionKeepsANewerDatabaseFromAnOlderServer) {
    startPrivateRoom(2, 0, false);
    closeStore(service.store);
    // The version is changed while the store is closed, so the next openStore is what meets it.
    runOnTestDatabase(database, "UPDATE schema_version SET version = " + std::to_string(kStoreSchemaVersion + 1));
    // openStore answers with an error text, and with an empty string on success.
    EXPECT_NE(openStore(service.store, database).find("newer server"), std::string::npos);
    // Putting the version back is enough to open the database again, so the refused attempt must
    // have left the match as it was.
    runOnTestDatabase(database, "UPDATE schema_version SET version = " + std::to_string(kStoreSchemaVersion));
    ASSERT_EQ(openStore(service.store, database), "");
    EXPECT_EQ(ask("POLL " + hexId(2)).status(), "playing");  // reopened as it was
}

TEST_F(ServiceTest, PrivateRoomFillsInOrderAndOnlyTheHostStartsIt) {
    const ReplyView created = ask("CREATE " + hexId(1) + " random 12 0 50 1 2 lobby Host");
    ASSERT_TRUE(created.ok());
    EXPECT_EQ(created.code().size(), 6u);
    EXPECT_EQ(created.seat(), 1);
    EXPECT_EQ(created.status(), "waiting");
    // Before the start there is no board to send, and both board lines hold a dash.
    EXPECT_EQ(created.line2, "-");
    EXPECT_EQ(created.line3, "-");
    const std::vector<int32_t> roster = created.roster();
    ASSERT_EQ(roster.size(), 5u);
    EXPECT_GE(roster[1], 2);
    // The capacity is copied from the reply, so the test does not fix how many players 12 planets
    // hold. The five roster numbers fill words 1 to 5, which puts the first name at word 6.
    EXPECT_EQ(created.rest, (std::vector<std::string>{"ROOM", "1", std::to_string(roster[1]), "1", "0", "1", "Host",
                                                      "BOTS", "1"}));
    // The AI rival does not count towards the players needed: one human and one AI cannot start.
    EXPECT_EQ(ask("START " + hexId(1)).error(), "need_players");

    const ReplyView joined = ask("JOIN " + hexId(2) + " " + created.code() + " lobby");
    EXPECT_EQ(joined.seat(), 2);
    const ReplyView third = ask("JOIN " + hexId(3) + " " + created.code() + " lobby Cy");
    EXPECT_EQ(third.seat(), 3);
    // Seat 2 joined without a name and is listed as a dot, which keeps the later names in step
    // with their seats.
    EXPECT_EQ(std::vector<std::string>(third.rest.begin() + 6, third.rest.end()),
              (std::vector<std::string>{"Host", ".", "Cy", "BOTS", "1"}));
    EXPECT_EQ(ask("START " + hexId(2)).error(), "host_only");

    const ReplyView started = ask("START " + hexId(1));
    EXPECT_EQ(started.status(), "playing");
    EXPECT_EQ(started.match(), 1);
    const GameState state = board(started.line2, 1, MatchMode::TurnBased);
    // rivalCount leaves out the player's own seat: 3 players and 1 AI make 4 seats, so 3 rivals.
    EXPECT_EQ(state.rivalCount, 3);  // three players and one AI seat
    EXPECT_EQ(std::vector<std::string>(started.rest.begin(), started.rest.begin() + 6),
              (std::vector<std::string>{"ROOM", "3", std::to_string(roster[1]), "3", "0", "1"}));
    // A match under way takes no new players.
    EXPECT_EQ(ask("JOIN " + hexId(4) + " " + created.code() + " lobby").error(), "room_unavailable");
}

// The largest room: 60 planets and 5 AI rivals hold 54 players, seats 1 to 59 in all, and
// every reply on the way reads with the client's checks on seats, roster and AI seats.
TEST_F(ServiceTest, TheLargestRoomSeatsFiftyNinePlayers) {
    const ReplyView created = ask("CREATE " + hexId(1) + " random 60 0 100 5 3 lobby");
    ASSERT_TRUE(created.ok());
    const int32_t capacity = created.roster()[1];
    EXPECT_EQ(capacity + 5, 59);
    // Each player joins from an address of its own, because one address may make only 20 room
    // requests a minute and 53 joins are needed here.
    for (int32_t seat = 2; seat <= capacity; ++seat)
        ASSERT_EQ(ask("JOIN " + hexId(seat) + " " + created.code() + " lobby P" + std::to_string(seat),
                      "10.1." + std::to_string(seat) + ".1")
                      .seat(),
                  seat);
    // A fresh address again, so that the refusal comes from the full room and not from the request
    // limit.
    EXPECT_EQ(ask("JOIN " + hexId(99) + " " + created.code() + " lobby", "10.2.0.1").error(), "room_unavailable");
    const ReplyView started = ask("START " + hexId(1));
    ASSERT_EQ(started.status(), "playing") << started.error();
    const GameState state = board(started.line2, 1, MatchMode::TurnBased);
    // 53 other players and 5 AI seats make 58 rivals.
    EXPECT_EQ(state.rivalCount, 58);
    EXPECT_EQ(ask("POLL " + hexId(capacity)).seat(), capacity);
}

TEST_F(ServiceTest, RoomRequestsAreRefusedWithTheirCodes) {
    const ReplyView created = ask("CREATE " + hexId(1) + " random 12 0 50 0 1 lobby");
    struct Case {
        std::string line, code;
    };
    // The cases run in order against one waiting room. Ticket 2 can be used again and again
    // because a refused CREATE or JOIN gives it no room. Leaving out the word lobby is answered
    // with upgrade_required even when the room is open.
    const Case cases[] = {
        {"POLL " + hexId(99), "expired"},
        {"START " + hexId(99), "expired"},
        {"JOIN " + hexId(2) + " 000000 lobby", "room_unavailable"},
        {"JOIN " + hexId(2) + " " + created.code(), "upgrade_required"},
        {"CREATE " + hexId(2) + " random 12 0 50 0 1", "upgrade_required"},
        {"CREATE " + hexId(1) + " random 12 0 50 0 1 lobby", "bad_request"},  // ticket already in a room
        {"CREATE " + hexId(2) + " random 3 0 50 2 1 lobby", "room_unavailable"},  // no room for two humans
        {"CREATE " + hexId(2) + " map VD1-nonsense 0 1 lobby", "bad_request"},
        {"TURN " + hexId(1) + " 1 0 0", "illegal_orders"},  // not started
        {"AGAIN " + hexId(1) + " 1", "illegal_orders"},
        {"LAUNCH " + hexId(1) + " 1 1 0 1 5", "illegal_orders"},  // not a real-time room
    };
    for (const Case& c : cases) EXPECT_EQ(ask(c.line).error(), c.code) << c.line;
}

TEST_F(ServiceTest, BadInputChangesNothing) {
    startPrivateRoom(2, 1, false);
    // The stored text is the measure: a refused line must leave it the same to the last character.
    const std::string before = storedRoom(hexId(1));
    // The board has 12 planets, numbered 0 to 11, so planet 59 makes the line malformed. Orders
    // that are well formed but break the game's rules get illegal_orders instead, as the next test
    // shows.
    const std::string bad[] = {
        "TURN " + hexId(1) + " 1 0 1 0 59 5",  // planet outside the board
        "TURN " + hexId(1) + " 1 0 1 59 0 5",
        "TURN " + hexId(1) + " 1 0 1 0 1 -5",
        "TURN " + hexId(1) + " 1 0 1 0\x7f 1 5",
        "POLL " + hexId(1) + " " + std::string(3000, '9'),
        "START " + hexId(1) + " now",
        "LEAVE" + std::string(" ") + hexId(1) + "\t",
        "GIVE " + hexId(1),
    };
    for (const std::string& line : bad) {
        // The raw reply is compared, line end included, and the room is checked after each line so
        // that a failure names the line that caused it.
        EXPECT_EQ(send(line), "ERR bad_request\n") << line;
        EXPECT_EQ(storedRoom(hexId(1)), before) << line;
    }
}

TEST_F(ServiceTest, TurnResolvesWhenAllCommitAndEqualsTheLocalResolution) {
    startPrivateRoom(2, 1, false);
    const ReplyView first = ask("POLL " + hexId(1));
    const GameState start = board(first.line2, 1, MatchMode::TurnBased);
    int32_t count = 0;
    const std::string orders = someOrders(start, count);
    // With no orders at all, the fleet check at the end would pass without showing anything.
    ASSERT_GT(count, 0);
    EXPECT_EQ(ask("TURN " + hexId(1) + " 1 1 0").error(), "illegal_orders");  // a turn that is not now
    EXPECT_EQ(ask("TURN " + hexId(1) + " 2 0 0").error(), "illegal_orders");  // another match
    EXPECT_EQ(ask("TURN " + hexId(1) + " 1 0 1 0 1 999999").error(), "illegal_orders");  // more than the garrison
    std::string tooMany = "TURN " + hexId(1) + " 1 0 33";
    for (int i = 0; i < 33; ++i) tooMany += " 0 1 1";
    EXPECT_EQ(ask(tooMany).error(), "illegal_orders");

    // Seat 1 commits first: the turn stays at 0, its own flag goes up, and seat 2 sees one other
    // player committed. A second TURN is refused even with no orders in it.
    const ReplyView committed = ask("TURN " + hexId(1) + " 1 0 " + std::to_string(count) + orders);
    EXPECT_EQ(committed.turn(), 0);
    EXPECT_EQ(committed.ownFlag(), 1);
    EXPECT_EQ(ask("TURN " + hexId(1) + " 1 0 0").error(), "already_committed");
    EXPECT_EQ(ask("POLL " + hexId(2)).others(), 1);

    // An empty commit counts too. As the last one missing, it resolves the turn within the same
    // request, so this reply already shows turn 1 with the flag down again.
    const ReplyView resolved = ask("TURN " + hexId(2) + " 1 0 0");
    EXPECT_EQ(resolved.turn(), 1);
    EXPECT_EQ(resolved.ownFlag(), 0);
    for (int32_t seat : {1, 2}) {
        const ReplyView view = seat == 1 ? ask("POLL " + hexId(1)) : resolved;
        GameState local = board(view.line3, seat, MatchMode::TurnBased);
        EXPECT_EQ(local.tick, 0);
        local.startResolving();
        // The turn is played in one step, 100 for each of its ticks.
        local.advance(kTurnTicks * 100);
        EXPECT_EQ(writeSnapshot(local), writeSnapshot(board(view.line2, seat, MatchMode::TurnBased)));
    }
    // The player's own orders were launched from the turn-start board.
    EXPECT_GE(board(resolved.line3, 1, MatchMode::TurnBased).fleets.size(), size_t(count));
}

TEST_F(ServiceTest, TurnResolvesAfterNinetySecondsWithoutEveryone) {
    startPrivateRoom(2, 0, false);
    ask("TURN " + hexId(1) + " 1 0 0");
    // Three steps of 29 seconds reach 87 seconds, short of the deadline; the 4 seconds after the
    // loop make 91. Both players poll at every step because a ticket silent for 30 seconds loses
    // its seat, which would change what is being tested.
    for (int i = 0; i < 3; ++i) {
        now += 29000;
        EXPECT_EQ(ask("POLL " + hexId(1)).turn(), 0);
        EXPECT_EQ(ask("POLL " + hexId(2)).turn(), 0);
    }
    now += 4000;
    EXPECT_EQ(ask("POLL " + hexId(2)).turn(), 1);
}

TEST_F(ServiceTest, SilentTicketsLeaveAndTheirSeatGoesToAnAi) {
    startPrivateRoom(3, 0, false);
    // Tickets 1 and 2 poll at 10, 20 and 30 seconds, while ticket 3 has been silent since the
    // start and reaches 30 seconds.
    for (int i = 0; i < 3; ++i) {
        now += 10000;
        ask("POLL " + hexId(1));
        ask("POLL " + hexId(2));
    }
    const ReplyView view = ask("POLL " + hexId(1));
    EXPECT_EQ(view.roster()[0], 2);  // seat 3 went silent and left
    EXPECT_EQ(ask("POLL " + hexId(3)).error(), "expired");
    // The match keeps its three seats, so seat 1 still has two rivals although the roster counts
    // two players.
    EXPECT_EQ(board(view.line2, 1, MatchMode::TurnBased).rivalCount, 2);  // its seat still plays

    // LEAVE works at once, without any silence to wait out, and the last human plays on alone.
    EXPECT_EQ(send("LEAVE " + hexId(2)), "OK\n");
    EXPECT_EQ(ask("POLL " + hexId(2)).error(), "expired");
    EXPECT_EQ(ask("POLL " + hexId(1)).roster()[0], 1);
}

TEST_F(ServiceTest, LeavingBeforeTheStartFreesTheSeat) {
    const ReplyView created = ask("CREATE " + hexId(1) + " random 12 0 50 0 1 lobby A");
    ask("JOIN " + hexId(2) + " " + created.code() + " lobby B");
    ask("JOIN " + hexId(3) + " " + created.code() + " lobby C");
    ask("LEAVE " + hexId(1));
    const ReplyView view = ask("POLL " + hexId(3));
    // Before the start the seats close up: with A gone, B moves to seat 1 and C from seat 3 to
    // seat 2, and the names move with them.
    EXPECT_EQ(view.seat(), 2);
    EXPECT_EQ(std::vector<std::string>(view.rest.begin() + 6, view.rest.begin() + 8),
              (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(ask("START " + hexId(2)).status(), "playing");  // the next player is the host now
}

TEST_F(ServiceTest, QuickMatchPairsTheOldestSeekersOfTheSameMode) {
    const ReplyView a = ask("QUICK " + hexId(1));
    EXPECT_EQ(a.status(), "waiting");
    // A quick match has two places and lists neither names nor AI seats.
    EXPECT_EQ(a.rest, (std::vector<std::string>{"ROOM", "1", "2", "1", "0", "1"}));
    const ReplyView live = ask("QUICK " + hexId(2) + " live");
    EXPECT_EQ(live.status(), "waiting");
    now += 1000;
    // Ticket 3 joins ticket 1's room, passing over the live seeker, who waits for another mode.
    const ReplyView b = ask("QUICK " + hexId(3));
    EXPECT_EQ(b.status(), "playing");
    EXPECT_EQ(b.seat(), 2);
    EXPECT_EQ(b.code(), a.code());
    // The first seeker learns of the start from its next poll.
    EXPECT_EQ(ask("POLL " + hexId(1)).status(), "playing");

    now += 31000;  // the live seeker went silent: the next live seeker waits alone
    EXPECT_EQ(ask("QUICK " + hexId(4) + " live").status(), "waiting");
    EXPECT_EQ(ask("POLL " + hexId(2)).error(), "expired");
    // Ticket 4 asked at this same moment and is still present, so this time the live pair is made.
    const ReplyView paired = ask("QUICK " + hexId(5) + " live");
    EXPECT_EQ(paired.status(), "playing");
    EXPECT_EQ(paired.first[8], "live");
}

TEST_F(ServiceTest, TooManyRoomRequestsFromOneAddressAreRefused) {
    // The limit counts requests by address and not by ticket: 20 different tickets pass and the
    // next is refused.
    for (int i = 1; i <= 20; ++i) EXPECT_TRUE(ask("QUICK " + hexId(i), "10.0.0.1").ok()) << i;
    EXPECT_EQ(ask("QUICK " + hexId(21), "10.0.0.1").error(), "rate_limit");
    // JOIN shares the count with QUICK. The code is one that would otherwise give
    // room_unavailable, so rate_limit shows that the limit is checked first.
    EXPECT_EQ(ask("JOIN " + hexId(22) + " 000000 lobby", "10.0.0.1").error(), "rate_limit");
    EXPECT_TRUE(ask("QUICK " + hexId(23), "10.0.0.2").ok());
    // After 61 seconds the earlier requests no longer count.
    now += 61000;
    EXPECT_TRUE(ask("QUICK " + hexId(24), "10.0.0.1").ok());
}

TEST_F(ServiceTest, RealTimeRunsTenTicksASecondAndAcknowledgesLaunches) {
    startPrivateRoom(2, 1, true);
    const ReplyView first = ask("POLL " + hexId(1));
    // The words from the ninth on are the mode, the number of the last launch acknowledged and
    // whether it was carried out; 0 is the number before any launch.
    EXPECT_EQ(std::vector<std::string>(first.first.begin() + 8, first.first.end()),
              (std::vector<std::string>{"live", "0", "1"}));
    EXPECT_EQ(board(first.line2, 1, MatchMode::RealTime).tick, 0);
    // 1050 ms give 10 ticks; the 50 ms left over are not enough for an eleventh.
    now += 1050;
    GameState state = board(ask("POLL " + hexId(2)).line2, 2, MatchMode::RealTime);
    EXPECT_EQ(state.tick, 10);
    EXPECT_EQ(board(ask("POLL " + hexId(1)).line2, 1, MatchMode::RealTime).tick, 10);  // never faster

    state = board(ask("POLL " + hexId(1)).line2, 1, MatchMode::RealTime);
    size_t home = 0;
    while (state.planets[home].owner != 1) ++home;
    const int32_t ships = state.planets[home].ships;
    const std::string target = std::to_string((home + 1) % state.planets.size());
    // The clock stands still from here to the failed launch, so no production can blur the ship
    // counts.
    const ReplyView launched = ask("LAUNCH " + hexId(1) + " 1 1 " + std::to_string(home) + " " + target + " 1");
    EXPECT_EQ(std::vector<std::string>(launched.first.begin() + 9, launched.first.end()),
              (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(board(launched.line2, 1, MatchMode::RealTime).planets[home].ships, ships - 1);
    // The same launch number again stands for a client resending after a lost reply. It must not
    // cost a second ship.
    const ReplyView again = ask("LAUNCH " + hexId(1) + " 1 1 " + std::to_string(home) + " " + target + " 1");
    EXPECT_EQ(board(again.line2, 1, MatchMode::RealTime).planets[home].ships, ships - 1);  // a repeat is not relaunched
    // Ten times the garrison cannot be sent. The launch is still acknowledged under its number,
    // with 0 for not carried out, instead of an error reply.
    const ReplyView failed =
        ask("LAUNCH " + hexId(1) + " 1 2 " + std::to_string(home) + " " + target + " " + std::to_string(ships * 10));
    EXPECT_EQ(std::vector<std::string>(failed.first.begin() + 9, failed.first.end()),
              (std::vector<std::string>{"2", "0"}));

    // Impacts reach each player once.
    int64_t seen = 0;
    // Up to 120 seconds of play, one at a time, until a poll brings a landing.
    for (int step = 0; step < 120 && seen == 0; ++step) {
        now += 1000;
        const ReplyView view = ask("POLL " + hexId(2));
        const GameState b = board(view.line2, 2, MatchMode::RealTime);
        auto impacts = readImpacts(view.line3, b, 2, -1);
        ASSERT_TRUE(impacts) << impacts.error;
        seen = int64_t(impacts.value->size());
        if (seen > 0) {
            // A second poll at the same moment must bring an empty list, as the landing has been
            // handed over already.
            EXPECT_EQ(readImpacts(ask("POLL " + hexId(2)).line3, b, 2, -1).value->size(), 0u);
        }
    }
    EXPECT_GT(seen, 0);
}

// Two players launch in real time against an AI until one seat is left; every board and every
// impact list they receive reads, and each landing reaches each player exactly once.
TEST_F(ServiceTest, TwoPlayersAndAnAiPlayAWholeRealTimeMatch) {
    startPrivateRoom(2, 1, true, 6);
    // Both arrays are indexed by seat, so entry 0 stays unused.
    int32_t sequence[3] = {0, 0, 0};
    int64_t lastTick[3] = {-1, -1, -1};
    std::string status = "playing";
    // At half a second a step the match gets at most 1500 seconds, which keeps a match that never
    // ends from hanging the test.
    for (int step = 0; step < 3000 && status == "playing"; ++step) {
        now += 500;
        for (int32_t seat : {1, 2}) {
            auto reply = readOnlineReply(send(pollRequest(hexId(seat))), true, lastTick[seat]);
            ASSERT_TRUE(reply) << reply.error;
            status = roomStatusWord(reply.value->status);
            ASSERT_TRUE(reply.value->board);
            const GameState& state = *reply.value->board;
            // A landing no later than the last board seen would be one already told. The check has
            // to come before lastTick moves on to this reply's tick.
            for (const Impact& impact : reply.value->impacts) EXPECT_GT(impact.fleet.arrivalTick, lastTick[seat]);
            lastTick[seat] = state.tick;
            // Orders go out on every fourth step, once in 2 seconds of play; the polls in between
            // only follow the match.
            if (status != "playing" || step % 4 != 0) continue;
            for (const TurnOrder& o : greedyOrders(state, 4)) {
                // Every launch takes a new number, because a used one would be taken for a repeat
                // and not launched.
                auto ack = readOnlineReply(send(launchRequest(hexId(seat), 1, ++sequence[seat], o)), true, lastTick[seat]);
                ASSERT_TRUE(ack) << ack.error;
                EXPECT_EQ(ack.value->ackSequence, sequence[seat]);
                // The newest board may come with an acknowledgement, and the next poll is measured
                // against that one.
                if (ack.value->board) lastTick[seat] = ack.value->board->tick;
            }
        }
    }
    EXPECT_EQ(status, "finished");
}

TEST_F(ServiceTest, FinishedMatchStartsAgainWhenEveryoneVoted) {
    startPrivateRoom(2, 1, false, 5);
    ask("LEAVE " + hexId(2));  // an AI takes that seat; the idle host loses in the end
    ReplyView view;
    for (int turn = 0; turn < 400; ++turn) {
        // Each round jumps a whole deadline, so one poll resolves a turn without orders from the
        // host. The 400 rounds are a bound, and the check after the loop catches a match that did
        // not end.
        now += kTurnDeadlineMs;
        view = ask("POLL " + hexId(1));
        if (view.status() == "finished") break;
    }
    ASSERT_EQ(view.status(), "finished");
    EXPECT_NE(board(view.line2, 1, MatchMode::TurnBased).winner, 1);
    // AGAIN names the match that has just ended, so a vote for match 2 is refused while match 1 is
    // the latest.
    EXPECT_EQ(ask("AGAIN " + hexId(1) + " 2").error(), "illegal_orders");
    // The host is the only human left, so its vote is everyone's and the new match starts within
    // the same request.
    const ReplyView again = ask("AGAIN " + hexId(1) + " 1");
    EXPECT_EQ(again.status(), "playing");
    EXPECT_EQ(again.match(), 2);
    EXPECT_EQ(again.turn(), 0);
    // The seat of the player who left is not carried over: the first match had two rivals, the
    // rematch only the one AI.
    EXPECT_EQ(board(again.line2, 1, MatchMode::TurnBased).rivalCount, 1);
}

TEST_F(ServiceTest, ARandomRoomsRematchIsOnANewMap) {
    // The room is created by hand because startPrivateRoom plays on a fixed map, and a rematch
    // there would not show a new one being made.
    const ReplyView created = ask("CREATE " + hexId(1) + " random 5 0 50 1 2 lobby");
    ask("JOIN " + hexId(2) + " " + created.code() + " lobby");
    const std::string first = ask("START " + hexId(1)).line2;
    ask("LEAVE " + hexId(2));
    ReplyView view;
    for (int turn = 0; turn < 400 && view.status() != "finished"; ++turn) {
        now += kTurnDeadlineMs;
        view = ask("POLL " + hexId(1));
    }
    ASSERT_EQ(view.status(), "finished");
    const ReplyView again = ask("AGAIN " + hexId(1) + " 1");
    EXPECT_EQ(again.match(), 2);
    EXPECT_NE(again.line2, first);  // a new seed, so (almost surely) other planets
}

TEST_F(ServiceTest, ARoomWithoutHumansCloses) {
    const ReplyView created = ask("CREATE " + hexId(1) + " random 12 0 50 0 1 lobby");
    now += 31000;
    // The host has been silent for 31 seconds, so the room has nobody left in it and its code no
    // longer lets anyone in.
    EXPECT_EQ(ask("JOIN " + hexId(2) + " " + created.code() + " lobby").error(), "room_unavailable");
    // The delays are added up and passed by 1 ms, so the room is due to close even if they run one
    // after the other.
    now += kEmptyRoomCloseMs + kTicketTimeoutMs + kRoomTouchGrainMs + 1;
    send("HELLO " + hexId(3) + " 0.30.0");  // any request clears rooms left alone
    // The store is asked directly, since the refused JOIN above does not tell whether the code is
    // still taken.
    EXPECT_FALSE(roomCodeInUse(service.store, created.code()));
}

}  // namespace
}  // namespace vandrel::test
