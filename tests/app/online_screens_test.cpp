// Online play through the run loop's screens: the online play screen's clicks, boards from a
// scripted server becoming the match on the play screen, and the play screen's online buttons.
#include <gtest/gtest.h>

#include "app/online_step.h"
#include "menus/custom_setup.h"
#include "menus/main_menu.h"
#include "online/ui/online_ui.h"
#include "play/hud_layout.h"
#include "play/match_clock.h"
#include "play/order_input.h"
#include "protocol/reply_writer.h"
#include "sim/snapshot.h"
#include "scripted_channel.h"
#include "screens_fixture.h"

namespace vandrel {
namespace {

using test::kBoard;

// The keypad runs 1 to 9 and then 0, five keys to a row, so the digit is turned into its place in
// that order. '1' gives (1 + 9) % 10 = 0, the top left key; '0' gives 9, column 4 of row 1, at x
// 280 + 328 = 608 and y 234 + 54 = 288.
Rectangle keyFor(char digit) {
    const int i = (digit - '0' + 9) % 10;
    return {280 + 82.0f * float(i % 5), 234 + 54.0f * float(i / 5), 72, 44};
}
constexpr Rectangle kJoin{560, 373, 130, 46};
constexpr Rectangle kLeave{270, 373, 200, 46};
// Pressed for two buttons that share this place: "Start" in a waiting room and the rematch vote
// after a finished match. The room's status decides which of them a press reaches.
constexpr Rectangle kRematch{490, 373, 200, 46};

// Runs the online client against a scripted channel instead of a server. A test queues a command
// through the UI, lets a step send it, then scripts the answer with reply(). The channel is
// declared before the screens, so it is built before the constructor takes its sender and is
// destroyed after the game that holds the client.
class OnlineScreens : public ::testing::Test {
protected:
    test::ScriptedChannel channel;
    test::Screens s;

    OnlineScreens() { s.game.online = OnlineClient(channel.sender()); }
    OnlineClient& online() { return s.game.online; }
    OnlineUi& ui() { return s.game.onlineUi; }
    // One run-loop online step `ms` after the previous one.
    void step(int64_t ms = 16) {
        // The clock moves before the update, and clicks use the same s.now, so presses and online
        // steps share one timeline. Tests pass a longer time, such as 1000, where they need the
        // next request to go out.
        s.now += ms;
        updateOnlineMatch(s.game, s.now);
    }
    void reply(const RoomReplyFields& fields) {
        // Answering only places the text in the channel; the step after it makes the client read
        // it. A request should be out already, which is why the callers step before they reply.
        channel.answer(writeRoomReply(fields));
        step();
    }
    // The verb is the text before the first space; a line without a space comes back whole.
    // Something must have been sent already, since back() needs a non-empty list.
    std::string verbOfLast() const { return channel.sent.back().substr(0, channel.sent.back().find(' ')); }
    // A turn-based reply with both players still in. Tests change single fields afterwards to make
    // a finished, closed or live room out of it.
    static RoomReplyFields board(int32_t match, int32_t turn, const std::string& line3 = "-") {
        RoomReplyFields fields;
        fields.roomCode = "123456";
        fields.status = "playing";
        fields.players = fields.playersLeft = 2;
        fields.matchNumber = match;
        fields.turnNumber = turn;
        fields.board = kBoard;
        fields.line3 = line3;
        return fields;
    }
    // In a turn-based room's match 1, turn 1.
    void joinMatch() {
        // The order matters: enterRoom only queues the JOIN, the step sends it, and the reply then
        // brings the board that starts the match.
        enterRoom(ui(), online(), "JOIN", "123456", "");
        step();
        reply(board(1, 1));
    }
    // Match 1 reported finished at turn 3, over and with its notices gone on this side too.
    void finishMatch() {
        RoomReplyFields finished = board(1, 3);
        finished.status = "finished";
        step(1000);
        reply(finished);
        // Set by hand, because the reply reuses the opening board, on which nobody has won.
        // Notices still fading would keep the play screen up, so they are cleared for the room
        // panel to show.
        s.game.match.state.gameOver = true;
        s.game.match.notices.clear();
    }
    // The local side is owner 1 on the board whatever its seat on the server. Gives the lowest
    // matching index, or -1 when that side holds no planet.
    int32_t ownPlanet() const {
        const auto& planets = s.game.match.state.planets;
        for (size_t i = 0; i < planets.size(); ++i)
            if (planets[i].owner == 1) return int32_t(i);
        return -1;
    }
};

TEST_F(OnlineScreens, TheKeypadTypesARoomCodeAndJoinsWithSixDigits) {
    s.click(main_menu::online);
    ASSERT_EQ(currentScreen(s.game), Screen::Online);
    s.click(Rectangle{280, 210, 400, 48});  // "Join with code"
    ASSERT_EQ(ui().page, OnlinePage::RoomCode);
    s.click(keyFor('1'));
    s.click(keyFor('2'));
    EXPECT_EQ(roomCodeLine(ui().typedCode), "12----");
    // With two of six digits typed the press must change nothing, so the page stays on the keypad.
    s.click(kJoin);  // disabled
    EXPECT_EQ(ui().page, OnlinePage::RoomCode);
    // Five more digits follow the "12" already typed: 3, 4, 5 and 0 fill the code to 123450, and
    // the last 0 finds it full and is dropped.
    for (char digit : std::string("34500")) s.click(keyFor(digit));
    EXPECT_EQ(ui().typedCode, "123450");  // the seventh digit is ignored
    s.click(kJoin);
    EXPECT_EQ(ui().page, OnlinePage::Room);
    EXPECT_EQ(online().status, std::nullopt);  // connecting
    EXPECT_EQ(currentScreen(s.game), Screen::Online);
    // The press on Join changed the page at once, but the command leaves with the next online
    // step, so it can be looked for in the channel only from here on.
    step();
    EXPECT_EQ(channel.sent.back(), "JOIN " + online().ticket + " 123450 lobby");
}

// Checks the settings text against known setups. A random map lists planets, crowns, density, AI
// players and difficulty, so Hard shows as the final 2; real time adds the word "live". A chosen
// map replaces the first three numbers with its code and keeps the AI count and difficulty.
TEST_F(OnlineScreens, TheRoomFormsSettings) {
    CustomSetup random = roomSetupDefaults();
    random.planetCount = 9;
    random.crownCount = 1;
    random.density = 40;
    random.aiPlayers = 2;
    random.difficulty = Difficulty::Hard;
    EXPECT_EQ(roomSettingsText(random), "random 9 1 40 2 2");
    random.mode = MatchMode::RealTime;
    EXPECT_EQ(roomSettingsText(random), "random 9 1 40 2 2 live");
    CustomSetup mapped = roomSetupDefaults();
    const MapSpec map = MapSpec::fromSettings(defaultMapSettings());
    chooseMap(mapped, map);
    mapped.aiPlayers = 0;
    EXPECT_EQ(roomSettingsText(mapped), "map " + map.code() + " 0 1");

    createRoom(ui(), online(), random, "Ann");
    EXPECT_EQ(ui().page, OnlinePage::Room);
    // No step has run, so the command is still in the queue. The setup was switched to real time
    // above, hence "live" before the lobby mark and the host's name.
    EXPECT_EQ(online().queue.back(), "CREATE " + online().ticket + " random 9 1 40 2 2 live lobby Ann");
}

TEST_F(OnlineScreens, TheLobbyStartsOnlyWithAGuestAndPagesItsRoster) {
    createRoom(ui(), online(), roomSetupDefaults(), "");
    step();
    RoomReplyFields waiting;
    waiting.roomCode = "123456";
    waiting.status = "waiting";
    waiting.capacity = 8;
    waiting.withNames = true;
    waiting.names = {"Ann"};
    reply(waiting);
    ASSERT_EQ(currentScreen(s.game), Screen::Online);
    s.click(kRematch);  // "Start", disabled for the host alone
    // The step before had emptied the queue, so a START let through by the disabled button would
    // show up here.
    EXPECT_TRUE(online().queue.empty());

    waiting.players = waiting.playersLeft = 7;
    // Seven names fill two pages but not three, which the paging below relies on. The empty name
    // still takes a place in the roster.
    waiting.names = {"Ann", "", "Cy", "Di", "Ed", "Fo", "Gu"};
    step(1000);
    reply(waiting);
    const Rectangle next{571, 317, 112, 41}, previous{277, 317, 112, 41};
    // On the first page this press must leave the page at 0 rather than step below it.
    s.click(previous);
    EXPECT_EQ(ui().rosterPage, 0);
    s.click(next);
    EXPECT_EQ(ui().rosterPage, 1);
    s.click(next);  // there is no third page
    EXPECT_EQ(ui().rosterPage, 1);
    s.click(previous);
    EXPECT_EQ(ui().rosterPage, 0);
    // A shorter roster brings the page back onto its last one.
    ui().rosterPage = 5;
    // The page is put out of range by hand instead of through a longer roster. Handling the reply
    // brings 5 back to 1, the last page that seven names have.
    step(1000);
    reply(waiting);
    EXPECT_EQ(ui().rosterPage, 1);
    ui().rosterPage = 0;
    // The same press did nothing while the host was alone; with guests in the room it queues
    // START.
    s.click(kRematch);  // "Start"
    EXPECT_EQ(online().queue.back(), "START " + online().ticket);
}

TEST_F(OnlineScreens, QuickMatchModes) {
    s.click(main_menu::online);
    s.click(Rectangle{280, 269, 400, 48});  // "Quick Match"
    ASSERT_EQ(ui().page, OnlinePage::QuickMatchMode);
    s.click(Rectangle{383, 350, 194, 46});  // "Back"
    EXPECT_EQ(ui().page, OnlinePage::Menu);
    s.click(Rectangle{280, 269, 400, 48});
    s.click(Rectangle{280, 210, 400, 48});  // "Real time"
    // Choosing the mode queues the command straight away; it is read from the queue because no
    // step has sent it yet.
    EXPECT_EQ(online().queue.back(), "QUICK " + online().ticket + " live");
    EXPECT_TRUE(online().quick);
    step();
    RoomReplyFields waiting;
    waiting.roomCode = "654321";
    waiting.status = "waiting";
    // A waiting reply without a roster must still be understood and keep the player on the online
    // screen.
    waiting.withRoster = false;
    reply(waiting);
    EXPECT_EQ(online().status, RoomStatus::Waiting);
    EXPECT_EQ(currentScreen(s.game), Screen::Online);
}

// The index counts from 0 while the shown number counts from 1, and index 0 is the host. A named
// player gets the short "P3  Bo" form; an empty name falls back to "Player 7".
TEST_F(OnlineScreens, RosterLines) {
    EXPECT_EQ(rosterLine(0, "Ann"), "P1  Ann (host)");
    EXPECT_EQ(rosterLine(0, ""), "Player 1 (host)");
    EXPECT_EQ(rosterLine(6, ""), "Player 7");
    EXPECT_EQ(rosterLine(2, "Bo"), "P3  Bo");
}

// Checks what the first board has to set up together: the play screen, a match driven by the
// server that can be resumed, and a recorder that already holds a frame.
TEST_F(OnlineScreens, TheFirstBoardBecomesTheMatchOnThePlayScreen) {
    joinMatch();
    const Match& match = s.game.match;
    EXPECT_EQ(currentScreen(s.game), Screen::PlayScreen);
    EXPECT_TRUE(match.serverDriven());
    EXPECT_TRUE(match.online.present);
    EXPECT_EQ(s.game.navigation.appScreen, AppScreen::Playing);
    EXPECT_TRUE(match.canResume);
    EXPECT_EQ(match.ownServerSeat, 0);  // two participants, own seat 1
    EXPECT_TRUE(match.state.remote);
    EXPECT_FALSE(match.recorder.frames.empty());
}

TEST_F(OnlineScreens, CommitTurnSendsThePlannedOrdersAndTheOrderLimitHolds) {
    joinMatch();
    Match& match = s.game.match;
    const int32_t own = ownPlanet();
    ASSERT_GE(own, 0);
    const int32_t target = own == 0 ? 1 : 0;
    online().orderLimit = 1;
    // The link is exchanged by hand, first after the limit is lowered and then after each send,
    // before the client's orders and message are read.
    exchangeOnlineLink(s.game);
    s.game.playView.selection = {own};
    sendToPlanet(match, s.game.playView, target, false);
    exchangeOnlineLink(s.game);
    ASSERT_EQ(online().localOrders.size(), 1u);
    s.game.playView.selection = {own};
    sendToPlanet(match, s.game.playView, target, false);
    exchangeOnlineLink(s.game);
    // With a limit of 1 the second send must not reach the client's orders; the player gets the
    // message instead.
    EXPECT_EQ(online().localOrders.size(), 1u);
    EXPECT_EQ(online().message, kTooManyFleets);

    s.click(hud::actionButton);  // "Commit turn"
    EXPECT_TRUE(match.onlineCommitted());
    step(1000);
    const std::vector<TurnOrder>& orders = online().localOrders;
    // The expected request is built from the client's own orders for match 1, turn 1, so those
    // orders must still be there after sending.
    EXPECT_EQ(channel.sent.back(), turnRequest(online().ticket, 1, 1, orders));
}

TEST_F(OnlineScreens, ClearOrdersReturnsToTheServersBoard) {
    joinMatch();
    Match& match = s.game.match;
    const std::string before = writeSnapshot(match.state);
    s.game.playView.selection = {ownPlanet()};
    sendToPlanet(match, s.game.playView, ownPlanet() == 0 ? 1 : 0, false);
    // Makes sure the order really changed the board; otherwise the comparison after the clear
    // would pass without testing anything.
    ASSERT_NE(writeSnapshot(match.state), before);
    s.click(hud::clearOrdersButton);
    EXPECT_EQ(writeSnapshot(match.state), before);
    EXPECT_TRUE(online().localOrders.empty());
}

TEST_F(OnlineScreens, TheResolvedTurnPlaysOutAndEndsOnTheServersBoard) {
    joinMatch();
    step(1000);
    // The reply carries two boards: the third line holds the one the turn starts from, and the
    // board field, filled below, the one it ends on.
    RoomReplyFields next = board(1, 2, kBoard);
    GameState resolved = *readSnapshot(kBoard, 1, MatchMode::TurnBased).value;
    // The later board is made by the simulation itself, so playing the turn out locally can be
    // compared with it exactly.
    resolved.startResolving();
    resolved.advance(kTurnTicks * 100);
    next.board = writeSnapshot(resolved);  // the board a turn later
    reply(next);
    Match& match = s.game.match;
    EXPECT_GT(match.state.resolveTicksLeft, 0);
    ASSERT_TRUE(match.pendingState);
    EXPECT_EQ(match.pendingState->tick, resolved.tick);
    // Runs the match past the end of the resolve. The server's board is still held afterwards, and
    // the shown state must have arrived at exactly that board.
    updateMatch(match, 2000);
    EXPECT_EQ(writeSnapshot(match.state), writeSnapshot(*match.pendingState));
}

TEST_F(OnlineScreens, PlannedOrdersAreLaunchedAgainOnABoardOfTheSameTurn) {
    joinMatch();
    Match& match = s.game.match;
    s.game.playView.selection = {ownPlanet()};
    sendToPlanet(match, s.game.playView, ownPlanet() == 0 ? 1 : 0, false);
    const std::string planned = writeSnapshot(match.state);
    RoomReplyFields fewer = board(1, 1);
    fewer.players = fewer.playersLeft = 1;  // a player left during planning
    step(1000);
    reply(fewer);
    // The new board knows nothing of the planned order, so equal snapshots mean the order was
    // launched again on it, once.
    EXPECT_EQ(writeSnapshot(match.state), planned);
}

TEST_F(OnlineScreens, RealTimeSendsGoOutAsLaunchesAndStayDrawnUntilAcknowledged) {
    RoomReplyFields live = board(1, 0, "0");
    live.live = true;
    // Nothing is acknowledged yet. The launch below is the first one, and the later reply with
    // sequence 1 settles it.
    live.ackSequence = 0;
    enterRoom(ui(), online(), "QUICK", "live", "");
    step();
    reply(live);
    Match& match = s.game.match;
    ASSERT_EQ(match.state.mode, MatchMode::RealTime);
    const size_t fleetsBefore = match.state.fleets.size();
    s.game.playView.selection = {ownPlanet()};
    sendToPlanet(match, s.game.playView, ownPlanet() == 0 ? 1 : 0, false);
    exchangeOnlineLink(s.game);
    ASSERT_EQ(online().pendingLaunches.size(), 1u);
    EXPECT_EQ(match.state.fleets.size(), fleetsBefore + 1);
    step();
    EXPECT_EQ(verbOfLast(), "LAUNCH");
    // A board that has not seen the launch yet: the fleet is launched again on it.
    reply(live);
    // Still one fleet more than before: the new board replaced the drawn fleet, and the pending
    // launch put back one, not two.
    EXPECT_EQ(match.state.fleets.size(), fleetsBefore + 1);
    step(250);
    live.ackSequence = 1;
    live.ackOk = false;  // the server refused it: it vanishes and the player is told
    reply(live);
    EXPECT_TRUE(online().pendingLaunches.empty());
    EXPECT_EQ(match.state.fleets.size(), fleetsBefore);
    EXPECT_EQ(online().message, kLaunchFailed);
}

TEST_F(OnlineScreens, LeaveRoomGivesTheBackgroundMatchBack) {
    joinMatch();
    // Copied before the click, so the check does not depend on the client keeping its ticket after
    // leaving.
    const std::string ticket = online().ticket;
    s.click(hud::mainMenuButton);  // "Leave room"
    EXPECT_FALSE(s.game.match.serverDriven());
    EXPECT_FALSE(s.game.match.online.present);
    EXPECT_EQ(currentScreen(s.game), Screen::MainMenu);
    EXPECT_EQ(online().queue.back(), "LEAVE " + ticket);
}

TEST_F(OnlineScreens, AFinishedMatchShowsTheRoomAndTakesTheRematchVote) {
    joinMatch();
    finishMatch();
    ASSERT_EQ(currentScreen(s.game), Screen::Online);
    s.click(kRematch);
    step(1000);
    // The vote names the match that ended, number 1. The reply below carries match number 2, which
    // marks its board as a new match rather than more of the old one.
    EXPECT_EQ(channel.sent.back(), "AGAIN " + online().ticket + " 1");
    // The rematch's first board starts a new match on the play screen.
    reply(board(2, 0));
    EXPECT_EQ(currentScreen(s.game), Screen::PlayScreen);
    EXPECT_EQ(s.game.onlineMatchNumber, 2);
    EXPECT_FALSE(s.game.match.state.gameOver);
}

TEST_F(OnlineScreens, AFinishedMatchOffersItsReplayUnderTheRoomPanel) {
    joinMatch();
    EXPECT_FALSE(endOfMatchButtonNow(s.game));  // not while the match runs
    finishMatch();
    ASSERT_EQ(currentScreen(s.game), Screen::Online);
    const std::optional<Rectangle> button = endOfMatchButtonNow(s.game);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->x, 387);
    EXPECT_EQ(button->y, 315);
    s.click(*button);
    EXPECT_EQ(s.game.replays.page, ReplaysPage::NameDialog);
    EXPECT_EQ(s.game.replays.replaySubtitle, "Online");
    EXPECT_EQ(s.game.replays.savedForMatch, 1);
}

TEST_F(OnlineScreens, LeaveInAClosedRoomStillSendsLeave) {
    enterRoom(ui(), online(), "JOIN", "123456", "");
    step();
    RoomReplyFields closed = board(0, 0);
    closed.status = "closed";
    // A closed room sends no board, so no match starts and the online screen stays up with its
    // Leave button.
    closed.board = "-";
    reply(closed);
    ASSERT_EQ(currentScreen(s.game), Screen::Online);
    const std::string ticket = online().ticket;
    s.click(kLeave);
    EXPECT_EQ(ui().page, OnlinePage::None);
    // The page closes on the click itself, while the LEAVE still has to go out with a later step.
    step(5000);
    EXPECT_EQ(channel.sent.back(), "LEAVE " + ticket);
    EXPECT_EQ(currentScreen(s.game), Screen::MainMenu);
}

}  // namespace
}  // namespace vandrel
