/*
 * Checks the bars and panels around the galaxy in two ways: by reading the texts that buildHud
 * draws, and by pressing fixed screen points and looking at what changed in the match or the play
 * view. Most tests start from duel and draw with hudOf, and captionEnabled tells a live button
 * from a dimmed one by its colour. State is kept between steps, so later checks in a test often
 * depend on earlier presses. The last test fills in the online part of a match by hand to check
 * how a room changes the buttons, legend and status line.
 */
#include "play/hud.h"

#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "input_fixture.h"
#include "online/online_client.h"
#include "ui/palette.h"
#include "ui/seat_colour.h"
#include "play/celebration.h"
#include "play/hud_layout.h"
#include "play/play_screen.h"

namespace vandrel {
namespace {

using testing::hasText;
using testing::matchOn;
using testing::planetAt;
using testing::sameColour;
using testing::textsNamed;

// The middle flag is the floating fleet panel. With it off, the fleet controls sit in the bottom
// bar at the fixed points the tests press.
constexpr PlaySettings kBottomBar{false, false, false};
constexpr Vector2 kNoPointer{-1, -1};

// Seat 1 holds planet 0, seat 2 holds planet 1 and planet 2 is neutral. The notices are cleared
// because a remaining one would keep End turn disabled.
Match duel(MatchMode mode = MatchMode::TurnBased) {
    Match match = matchOn({planetAt(100, 100, 1, 20), planetAt(500, 100, 2, 20), planetAt(300, 300, 0, 5)}, mode);
    match.notices.clear();
    return match;
}

// Each call makes a new view and an idle pointer, so the picture depends on nothing but the
// arguments. Presses made with another view or pointer show up here only through the match and the
// play view.
DrawList hudOf(Match& match, const PlaySettings& settings = kBottomBar, const PlayView& playView = {}) {
    GalaxyView view;
    view.floating = settings.fleetFloating;
    view.reset(match.state.planets, match.state.fields);
    DrawList list;
    buildHud(list, match, playView, view, settings, PointerState{}, kNoPointer);
    return list;
}

// The caption drawn on a button, and whether it looks enabled.
bool captionEnabled(const DrawList& list, const std::string& caption) {
    // The count check does not stop the test, so an absent caption is reported and then returns
    // false instead of reading an empty list. This also keeps a missing button from passing
    // quietly as a disabled one.
    std::vector<const DrawCommand*> found = textsNamed(list, caption);
    EXPECT_EQ(found.size(), 1u) << caption;
    return !found.empty() && !sameColour(found[0]->colour, palette::dimText);
}

TEST(Hud, ClockAndActionButton) {
    Match match = duel();
    EXPECT_EQ(clockText(match), "Turn  1");
    // Turns are 20 ticks long and counted from 1, so tick 0 is turn 1 and tick 20 starts turn 2.
    match.state.tick = 20;
    EXPECT_EQ(clockText(match), "Turn  2");
    DrawList planning = hudOf(match);
    EXPECT_TRUE(captionEnabled(planning, "End turn"));
    // Ticks left to resolve mean that the turn is still playing out, and the button must not start
    // another.
    match.state.resolveTicksLeft = 5;
    EXPECT_FALSE(captionEnabled(hudOf(match), "Resolving"));

    Match realTime = duel(MatchMode::RealTime);
    // At 10 ticks per second, 754 ticks are 75.4 seconds. The clock drops the fraction and shows
    // 01:15.
    realTime.state.tick = 754;
    EXPECT_EQ(clockText(realTime), "Real time  01:15");
    EXPECT_TRUE(captionEnabled(hudOf(realTime), "Pause"));
    realTime.paused = true;
    EXPECT_EQ(clockText(realTime), "Paused  01:15");
    EXPECT_TRUE(captionEnabled(hudOf(realTime), "Resume"));
}

TEST(Hud, EndTurnWaitsForTheNoticesToFade) {
    PlayView playView;
    Match match = duel();
    ImpactNotice notice;
    notice.impact.fleet = Fleet{1, 0, 2, 3, 0, 20};
    match.notices = {notice};
    EXPECT_FALSE(captionEnabled(hudOf(match, kBottomBar, playView), "End turn"));
    GalaxyView view;
    PointerState pointer;
    // The disabled button still takes the press, so it does not reach the galaxy beneath, but no
    // turn starts. Once the notices are gone, the same press does start one.
    EXPECT_EQ(pressHud(match, playView, view, pointer, kBottomBar, {700, 30}), HudPressResult::Taken);
    EXPECT_EQ(match.state.resolveTicksLeft, 0);
    match.notices.clear();
    pressHud(match, playView, view, pointer, kBottomBar, {700, 30});
    EXPECT_GT(match.state.resolveTicksLeft, 0);
}

TEST(Hud, PauseAndResumeFromTheTopBar) {
    PlayView playView;
    Match match = duel(MatchMode::RealTime);
    GalaxyView view;
    PointerState pointer;
    // The same point pauses and then resumes, since the button changes its meaning with the paused
    // flag.
    pressHud(match, playView, view, pointer, kBottomBar, {735, 32});
    EXPECT_TRUE(match.paused);
    pressHud(match, playView, view, pointer, kBottomBar, {735, 32});
    EXPECT_FALSE(match.paused);
    EXPECT_EQ(pressHud(match, playView, view, pointer, kBottomBar, {400, 30}), HudPressResult::OpenOptions);
}

TEST(Hud, LegendNamesTheRivals) {
    Match match = duel();
    match.state.difficulty = Difficulty::Hard;
    DrawList one = hudOf(match);
    ASSERT_TRUE(hasText(one, "Rival AI (Hard)"));
    EXPECT_TRUE(sameColour(textsNamed(one, "Rival AI (Hard)")[0]->colour, seatColour(2)));
    // A single rival needs no number beside its colour. With three rivals, each gets its own
    // number from 1 to 3.
    EXPECT_FALSE(hasText(one, "1"));
    match.state.rivalCount = 3;
    DrawList several = hudOf(match);
    EXPECT_TRUE(hasText(several, "Rivals (Hard)"));
    for (const char* n : {"1", "2", "3"}) EXPECT_TRUE(hasText(several, n)) << n;
}

// Conditions are added one after another and mostly left set, so each step shows that the new one
// outranks those before it. From weakest to strongest: pause, path focus, resolving, notices,
// defeat. Pausing is checked through the message.
TEST(Hud, StatusLineInOrder) {
    PlayView playView;
    Match match = duel();
    EXPECT_EQ(statusText(match, playView).title, "Select one of your planets");
    EXPECT_EQ(statusText(match, playView).message, "Capture rival worlds and defeat their remaining fleets.");
    match.paused = true;
    EXPECT_EQ(statusText(match, playView).message, "You can send ships now. Fleets move when you resume.");
    playView.pathFocusOn = true;
    EXPECT_EQ(statusText(match, playView).title, "Path Focus");
    match.state.resolveTicksLeft = 3;
    EXPECT_EQ(statusText(match, playView).title, "Fleets in transit");
    // Fleets are still resolving here, yet a notice takes over the title. An empty notice is
    // enough, as its contents do not matter for this text.
    match.notices.push_back({});
    EXPECT_EQ(statusText(match, playView).title, "Resolving battles");
    EXPECT_EQ(statusText(match, playView).message, "Orders reopen when the turn finishes.");
    match.state.localDefeated = true;
    EXPECT_EQ(statusText(match, playView).title, "Final battle");
    EXPECT_EQ(statusText(match, playView).message, "You have no planets or fleets left.");
    // The defeat is taken back first, so that the finished match counts as a win for seat 1.
    match.state.localDefeated = false;
    match.state.gameOver = true;
    match.state.winner = 1;
    EXPECT_EQ(statusText(match, playView).message, "All rival planets and fleets are gone.");
}

TEST(Hud, ALostMatchDisablesBothButtons) {
    Match match = duel();
    // Seat 1's last planet goes to the rival, so the board agrees with the defeat flags set next.
    match.state.planets[0].owner = 2;
    match.state.localDefeated = true;
    match.state.gameOver = true;
    match.state.winner = 2;
    DrawList list = hudOf(match);
    EXPECT_TRUE(hasText(list, "Final battle"));
    EXPECT_TRUE(hasText(list, "You have no planets or fleets left."));
    // Both captions must still be drawn, in the dim colour, because captionEnabled also fails when
    // a caption is missing.
    EXPECT_FALSE(captionEnabled(list, "End turn"));
    EXPECT_FALSE(captionEnabled(list, "Main menu"));
}

TEST(Hud, YayOnlyAfterTheLastNoticeFaded) {
    Match match = duel();
    match.state.gameOver = true;
    match.state.winner = 1;
    match.notices.push_back({});
    EXPECT_FALSE(celebrationDue(match, AppScreen::Playing));
    match.notices.clear();
    EXPECT_TRUE(celebrationDue(match, AppScreen::Playing));
    // 400 steps of 16 milliseconds make 6.4 seconds, but the celebration's time stops at 5.
    for (int i = 0; i < 400; ++i) advanceCelebration(match.celebration, 16);
    EXPECT_FLOAT_EQ(match.celebration.time, 5);
    // A press elsewhere leaves the celebration open. The next one lands on its button and closes
    // it, after which it is not due again although the match is still won.
    EXPECT_FALSE(pressCelebration(match.celebration, {300, 300}));
    EXPECT_TRUE(pressCelebration(match.celebration, {480, 450}));
    EXPECT_FALSE(celebrationDue(match, AppScreen::Playing));
    // Afterwards the play screen is dimmed with the final words.
    EXPECT_TRUE(matchSettled(match));
}

// The presses follow each other on one play view: Select More, then Auto, then the slider. Their
// effects add up, so the order of the steps matters for the later drawings.
TEST(Hud, FleetControlsInTheBottomBar) {
    PlayView playView;
    Match match = duel();
    playView.selection = {0};
    DrawList list = hudOf(match, kBottomBar, playView);
    for (const char* caption : {"Send", "10", "Select More", "Reset", "Auto"}) EXPECT_TRUE(hasText(list, caption)) << caption;
    GalaxyView view;
    PointerState pointer;
    pressHud(match, playView, view, pointer, kBottomBar, {350, 500});
    EXPECT_TRUE(playView.selectMore);
    pressHud(match, playView, view, pointer, kBottomBar, {550, 500});
    EXPECT_TRUE(playView.autoMode);
    pressHud(match, playView, view, pointer, kBottomBar, {940, 500});  // the slider's right end
    EXPECT_TRUE(pointer.sliderDragging);
    // Pressing the slider sets the value at once, without waiting for a move, and also starts a
    // drag.
    EXPECT_DOUBLE_EQ(playView.fleetPercent, 100);
    PlaySettings presets = kBottomBar;
    presets.fleetPresetButtons = true;
    // An earlier press left automatic mode on. It is switched off so that the preset buttons are
    // checked for a plain send.
    playView.autoMode = false;
    DrawList presetList = hudOf(match, presets, playView);
    EXPECT_TRUE(hasText(presetList, "25%"));
    pressHud(match, playView, view, pointer, presets, {750, 500});
    EXPECT_DOUBLE_EQ(playView.fleetPercent, 25);
    Match realTime = duel(MatchMode::RealTime);
    PlayView realTimeView;
    realTimeView.selection = {0};
    // Reset belongs to turn-based play, so a real-time match with the same selection must not
    // offer it.
    EXPECT_FALSE(hasText(hudOf(realTime, kBottomBar, realTimeView), "Reset"));
}

TEST(Hud, ArrivalsSummaryAndPagedPanel) {
    PlayView playView;
    Match match = matchOn({planetAt(100, 100, 1, 20), planetAt(500, 100, 2, 20), planetAt(300, 300, 0, 5)});
    playView.infoPlanet = 2;
    DrawList empty = hudOf(match, kBottomBar, playView);
    EXPECT_TRUE(hasText(empty, "Next turn at"));
    EXPECT_TRUE(hasText(empty, "No incoming ships"));
    // Seven groups: seats 1 and 2 over several turns.
    for (int32_t turn = 1; turn <= 4; ++turn) {
        // Arrival at 20 * turn is the last tick of that turn, so the fleet is listed under exactly
        // that many turns.
        match.state.fleets.push_back({1, 0, 2, 3, 0, 20 * turn});
        // The rival stops after turn 3. That gives four groups for seat 1 and three for seat 2,
        // seven in all, which is more than one page holds.
        if (turn <= 3) match.state.fleets.push_back({2, 1, 2, 2, 0, 20 * turn});
    }
    DrawList summary = hudOf(match, kBottomBar, playView);
    // The summary covers the next turn alone: 3 ships of seat 1 and 2 of seat 2. Later fleets are
    // left to the panel.
    EXPECT_TRUE(hasText(summary, "You 3"));
    EXPECT_TRUE(hasText(summary, "Orange 2"));
    GalaxyView view;
    PointerState pointer;
    // The first press lands on the summary and opens the panel on its first page, where Previous
    // has nowhere to go and is dimmed.
    EXPECT_TRUE(pressArrivals(match, playView, kBottomBar, {100, 500}));
    EXPECT_TRUE(playView.arrivalsOpen);
    DrawList panel = hudOf(match, kBottomBar, playView);
    EXPECT_TRUE(hasText(panel, "1 / 2"));
    EXPECT_FALSE(captionEnabled(panel, "Previous"));
    EXPECT_TRUE(captionEnabled(panel, "Next"));
    EXPECT_TRUE(hasText(panel, "In 3 turns"));
    // This point is on Next. The turn 4 group, the last of the seven, is then found on the second
    // page.
    EXPECT_TRUE(pressArrivals(match, playView, kBottomBar, {280, 430}));
    EXPECT_EQ(playView.arrivalsPage, 1);
    DrawList second = hudOf(match, kBottomBar, playView);
    EXPECT_TRUE(hasText(second, "2 / 2"));
    EXPECT_TRUE(hasText(second, "In 4 turns"));
    // A press outside closes it.
    EXPECT_TRUE(pressArrivals(match, playView, kBottomBar, {700, 200}));
    EXPECT_FALSE(playView.arrivalsOpen);
    // With the panel closed, the same press is no longer taken, so it is free to go to whatever
    // lies at that point.
    EXPECT_FALSE(pressArrivals(match, playView, kBottomBar, {700, 200}));
    (void)view;
    (void)pointer;
}

TEST(Hud, FloatingPanelTakesItsOwnPresses) {
    PlayView playView;
    Match match = duel();
    playView.selection = {0};
    // The width is asked for with the same flag that floatingControls gets below. Different flags
    // would give parts that do not fit the rectangle.
    playView.panelRect = {200, 300, hud::floatingPanelWidth(true), hud::floatingPanelHeight};
    PlaySettings floating{false, true, false};
    // Button positions are computed from the panel's rectangle rather than written as numbers, so
    // the presses still land when the layout changes.
    hud::FleetControls c = hud::floatingControls(playView.panelRect, true);
    GalaxyView view;
    view.floating = true;
    PointerState pointer;
    pressHud(match, playView, view, pointer, floating, {c.autoButton.x + 5, c.autoButton.y + 5});
    EXPECT_TRUE(playView.autoMode);
    pressHud(match, playView, view, pointer, floating, {c.selectMore.x + 5, c.selectMore.y + 5});
    EXPECT_TRUE(playView.selectMore);
    // The parts sit inside the panel without overlapping.
    EXPECT_GE(c.slider.x, c.handle.x + c.handle.width);
    EXPECT_LE(c.slider.x + c.slider.width, c.selectMore.x);
    EXPECT_LE(c.selectMore.x + c.selectMore.width, c.reset.x);
    EXPECT_LE(c.reset.x + c.reset.width, c.autoButton.x);
    EXPECT_LE(c.autoButton.x + c.autoButton.width, playView.panelRect.x + playView.panelRect.width);
    DrawList list = hudOf(match, floating, playView);
    EXPECT_TRUE(hasText(list, "10"));       // the total on the handle
    EXPECT_FALSE(hasText(list, "Send"));    // no bottom bar
    EXPECT_FALSE(hasText(list, "Select one of your planets"));
}

}  // namespace
}  // namespace vandrel

namespace vandrel {
namespace {

// One online link moves through the stages of a turn: planning, order limit reached, committed,
// then out of the match. Fields set earlier stay set, so each stage also shows which text wins
// over the earlier ones.
TEST(Hud, OnlineRoomButtonsAndLegend) {
    PlayView playView;
    Match match = duel();
    OnlineLink& online = match.online;
    online.present = true;
    online.status = RoomStatus::Playing;
    online.seat = 3;
    online.roomCode = "123456";
    online.readyCount = 1;
    online.playersLeft = 2;
    // The pending state starts as a copy of the real one, as no order has been planned yet.
    match.pendingState = match.state;

    DrawList planning = hudOf(match, kBottomBar, playView);
    EXPECT_TRUE(captionEnabled(planning, "Commit turn"));
    EXPECT_TRUE(captionEnabled(planning, "Leave room"));
    EXPECT_TRUE(hasText(planning, "Player 3"));
    EXPECT_TRUE(hasText(planning, "Room 123456"));
    EXPECT_TRUE(hasText(planning, "1 / 2 ready"));
    // Without planned orders there is nothing to clear, so the button is absent rather than
    // dimmed. Main menu is replaced by Leave room.
    EXPECT_FALSE(hasText(planning, "Clear orders"));
    EXPECT_FALSE(hasText(planning, "Main menu"));
    EXPECT_EQ(statusText(match, playView).message, "Plan your fleets, then commit. All players reveal together.");

    online.orderLimit = 1;
    // One planned order meets the limit of 1, which brings up both the Clear orders button and the
    // limit message.
    online.plannedOrders = {{0, 1, 5}};
    DrawList full = hudOf(match, kBottomBar, playView);
    EXPECT_TRUE(hasText(full, "Clear orders"));
    EXPECT_TRUE(hasText(full, "Order limit reached. Commit or clear your orders."));

    // The player has now committed. The button changes to a dimmed Waiting, and Clear orders goes
    // away although the planned order is still in the list.
    online.ownFlag = true;
    DrawList committed = hudOf(match, kBottomBar, playView);
    EXPECT_FALSE(captionEnabled(committed, "Waiting"));
    EXPECT_FALSE(hasText(committed, "Clear orders"));
    EXPECT_EQ(statusText(match, playView).title, "Waiting for other players");

    // An inactive player only watches. The commit flag is still set, but the spectator texts come
    // first.
    online.active = false;
    EXPECT_TRUE(hasText(hudOf(match, kBottomBar, playView), "Spectating"));
    EXPECT_EQ(statusText(match, playView).message, "Your last fleet is gone. Watch the match or leave.");

    // A real-time room has no action button and counts the players left.
    Match realTime = duel(MatchMode::RealTime);
    realTime.online = online;
    realTime.online.live = true;
    // The copied link still says that the player is out, so this is set again to get the view of
    // someone playing.
    realTime.online.active = true;
    realTime.online.message = kLaunchFailed;
    realTime.pendingState = realTime.state;
    DrawList live = hudOf(realTime, kBottomBar, playView);
    EXPECT_FALSE(hasText(live, "Pause"));
    EXPECT_TRUE(hasText(live, "2 players left"));
    EXPECT_TRUE(hasText(live, kLaunchFailed));
    EXPECT_EQ(statusText(realTime, playView).message, kLaunchFailed);  // the room's message replaces the hint
    // Once the room's message is empty, the usual real-time hint returns.
    realTime.online.message.clear();
    EXPECT_EQ(statusText(realTime, playView).message, "Choose a source and destination to launch immediately.");
}

}  // namespace
}  // namespace vandrel
