/*
 * Feeds synthetic pointer events and direct calls into the play screen's input code and checks the
 * selection, fleets, orders, view and pointer state that result. Tests of gestures build a fresh
 * Screen, which owns a small match together with the view, pointer and settings that
 * routePointerEvent changes, so nothing carries over between tests. A gesture is a Press, Moves
 * and a Release in that order; sendToPlanet, tapGalaxy, endTurn and similar functions are called
 * directly where the step behind the gesture is what counts. Within a test the steps usually build
 * on each other, so their order matters.
 */
#include "play/order_input.h"

#include <gtest/gtest.h>

#include <cmath>

#include "input_fixture.h"
#include "play/hit_test.h"
#include "play/hud_layout.h"
#include "play/send_amounts.h"

namespace vandrel {
namespace {

using testing::matchOn;
using testing::planetAt;

// Own planets 0 (9 ships) and 1 (4 ships), a rival planet 2 and a neutral planet 3.
struct Screen {
    Match match;
    PlayView playView;
    GalaxyView view;
    PointerState pointer;
    PlaySettings settings;

    // The floating flag lives in both the settings and the view. Both are set from one argument,
    // before reset lays out the view, so that the two cannot disagree.
    explicit Screen(MatchMode mode = MatchMode::TurnBased, bool floating = true)
        : match(matchOn({planetAt(0, 100, 1, 9), planetAt(300, 100, 1, 4), planetAt(600, 100, 2, 8),
                         planetAt(300, 300, 0, 3)},
                        mode)) {
        settings.fleetFloating = floating;
        view.floating = floating;
        view.reset(match.state.planets, match.state.fields);
    }

    // Worked out from the current view at each call, so a position taken before a pan or zoom is
    // stale afterwards and has to be asked for again.
    Vector2 at(int32_t planet) const { return planetOnScreen(view, match.state.planets[size_t(planet)]); }
    // The value carries the wheel steps or the pinch scale; presses, moves and releases leave it
    // at 0.
    void send(PointerEventType type, Vector2 position, float value = 0) {
        routePointerEvent(match, playView, view, pointer, settings, {type, position, value});
    }
    // A Move is sent even when the distance is zero, and the release comes at the displaced point,
    // so the same helper makes both taps and short drags.
    void tap(Vector2 position, Vector2 moved = {0, 0}) {
        send(PointerEventType::Press, position);
        send(PointerEventType::Move, {position.x + moved.x, position.y + moved.y});
        send(PointerEventType::Release, {position.x + moved.x, position.y + moved.y});
    }
    void tap(int32_t planet) { tap(at(planet)); }
    // Counts the fleets of both seats. In a fresh Screen there are none, so the count equals the
    // launches of the test.
    size_t pendingFleets() const { return match.state.fleets.size(); }
};

// A point of empty space in the galaxy, away from planets and paths.
constexpr Vector2 kEmptySpace = {900, 500};

// The limit between tap and drag is tested from both sides: an offset of {3, 4} has the length
// hypot(3, 4) = 5 and still selects, while {0, 6} moves the view and selects nothing.
TEST(OrderInput, FiveUnitsIsATapAndSixUnitsPansTheView) {
    Screen screen;
    screen.tap(screen.at(0), {3, 4});  // 5 units
    EXPECT_EQ(screen.playView.selection, std::vector<int32_t>{0});
    EXPECT_FALSE(screen.pointer.active());

    Screen panned;
    panned.view.zoomAbout({480, 321}, {480, 321}, 3);  // zoomed in, so the view can move
    // The pan distance checked below is divided by this zoom. The next call passes a factor of 1,
    // which brings planet 0 to the middle and leaves the zoom at 3.
    ASSERT_EQ(panned.view.zoom, 3);
    // Centre the view on planet 0, so that there is room to pan both ways.
    panned.view.zoomAbout(panned.at(0), {480, 321}, 1);
    // A copy, because the drag changes the view in place.
    const GalaxyView before = panned.view;
    panned.tap(panned.at(0), {0, 6});
    EXPECT_TRUE(panned.playView.selection.empty());
    EXPECT_FLOAT_EQ(panned.view.centerX, before.centerX);
    // Dragging 6 pixels down moves the centre up by 6 / 3 = 2 galaxy units. The whole distance
    // counts, not just the part beyond the tap limit.
    EXPECT_FLOAT_EQ(panned.view.centerY, before.centerY - 6.0f / 3);
    EXPECT_FALSE(panned.pointer.active());
}

TEST(OrderInput, TapsSelectSendAndShowDetails) {
    Screen screen;
    // A rival planet with nothing selected shows its details.
    screen.tap(2);
    EXPECT_EQ(screen.playView.infoPlanet, 2);
    EXPECT_TRUE(screen.playView.selection.empty());
    // A second tap on the same planet closes its details, which also gives the next step a clean
    // start.
    screen.tap(2);
    EXPECT_FALSE(screen.playView.infoPlanet.has_value());

    // An own planet with another own planet selected receives ships.
    screen.tap(0);
    EXPECT_EQ(screen.playView.selection, std::vector<int32_t>{0});
    screen.tap(1);
    EXPECT_TRUE(screen.playView.selection.empty());
    ASSERT_EQ(screen.pendingFleets(), 1u);
    // The expected arrival tick is taken from the fleet itself, so every field but that one is
    // really compared. Four ships is half of planet 0's 9, cut down to a whole number.
    EXPECT_EQ(screen.match.state.fleets[0], (Fleet{1, 0, 1, 4, 0, screen.match.state.fleets[0].arrivalTick}));

    // With "Select More" on it joins the selection instead.
    screen.playView.selectMore = true;
    screen.tap(0);
    screen.tap(1);
    EXPECT_EQ(screen.playView.selection, (std::vector<int32_t>{0, 1}));
    // With selectMore on, tapping a planet that is already selected takes it out again rather than
    // sending to it.
    screen.tap(1);
    EXPECT_EQ(screen.playView.selection, std::vector<int32_t>{0});

    // Tapping the only selected planet clears; empty space clears.
    screen.playView.selectMore = false;
    // Set by hand, because with selectMore off a tap on the second own planet would send ships to
    // it.
    screen.playView.selection = {0, 1};
    screen.tap(kEmptySpace);
    EXPECT_TRUE(screen.playView.selection.empty());
}

TEST(OrderInput, SendingToARivalLaunchesFromEverySelectedPlanet) {
    Screen screen;
    screen.playView.selectMore = true;
    screen.tap(0);
    screen.tap(1);
    screen.playView.fleetPercent = 50;
    screen.tap(2);
    EXPECT_TRUE(screen.playView.selection.empty());
    ASSERT_EQ(screen.pendingFleets(), 2u);
    // A single selected planet would send 4 of its 9 ships, as its share is cut down. With several
    // selected, the share of the largest garrison is rounded instead.
    EXPECT_EQ(screen.match.state.fleets[0].ships, 5);  // round(9 * 50 / 100) = 5 from 9
    // The common amount is 5, but a planet can't send more than it holds.
    EXPECT_EQ(screen.match.state.fleets[1].ships, 4);  // all 4 of planet 1
    // The ships leave the garrison when the order is given, 9 - 5 = 4, and not when the turn ends.
    EXPECT_EQ(screen.match.state.planets[0].ships, 4);
}

TEST(OrderInput, NothingToSendInTheBottomBarKeepsTheSelection) {
    for (bool floating : {false, true}) {
        Screen screen(MatchMode::TurnBased, floating);
        screen.playView.fleetPercent = 0;
        screen.playView.selection = {0, 1};
        sendToPlanet(screen.match, screen.playView, 2, floating);
        // No ship leaves in either layout. The floating layout drops the selection all the same,
        // while the bottom bar keeps it so that the player can choose another share.
        EXPECT_EQ(screen.playView.selection.empty(), floating);
        EXPECT_EQ(screen.pendingFleets(), 0u);
    }
}

TEST(OrderInput, ALockedTurnOnlyBuildsTheNextSelection) {
    Screen screen;
    screen.playView.selection = {0};
    // The state is switched directly, because endTurn would clear the selection in the floating
    // layout and leave nothing that could send.
    screen.match.state.startResolving();
    screen.tap(2);  // a rival planet: no send while resolving
    EXPECT_EQ(screen.pendingFleets(), 0u);
    EXPECT_EQ(screen.playView.infoPlanet, 2);
    // Set again so that the next step does not depend on what the tap on the rival did to the
    // selection.
    screen.playView.selection = {0};
    screen.tap(1);  // an own planet not in the selection replaces it
    EXPECT_EQ(screen.playView.selection, std::vector<int32_t>{1});

    // A press that began while resolving stays locked when the turn ends before the release.
    Screen late;
    late.playView.selection = {0};
    late.match.state.startResolving();
    late.send(PointerEventType::Press, late.at(1));
    // Ends the resolving between press and release. If the lock were read at the release, this tap
    // would send ships from planet 0 to planet 1 instead of selecting planet 1.
    late.match.state.resolveTicksLeft = 0;
    late.send(PointerEventType::Release, late.at(1));
    EXPECT_EQ(late.pendingFleets(), 0u);
    EXPECT_EQ(late.playView.selection, std::vector<int32_t>{1});
}

TEST(OrderInput, AutoModeSendsNowAndKeepsTheReserve) {
    Screen screen;
    screen.playView.autoMode = true;
    screen.playView.fleetPercent = 50;
    screen.playView.selection = {0};
    sendToPlanet(screen.match, screen.playView, 2, true);
    // Orders are keyed by their source planet. The assertion has to come first, because the
    // subscript below would insert an empty order for a missing key.
    ASSERT_EQ(screen.match.orderBook.orders.count(0), 1u);
    EXPECT_EQ(screen.match.orderBook.orders[0].keep, 5);  // 9 - 4
    // The 4 ships go at once, which leaves the planet holding exactly its keep.
    EXPECT_EQ(screen.match.state.planets[0].ships, 5);
    // The second target joins the order without sending more this turn.
    screen.playView.selection = {0};
    sendToPlanet(screen.match, screen.playView, 3, true);
    // A planet has one order, and a further target is appended to its list. The single fleet
    // counted below is still the one sent to planet 2.
    EXPECT_EQ(screen.match.orderBook.orders[0].targets, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(screen.pendingFleets(), 1u);

    // "Reset" takes the planned fleet back and ends the order.
    screen.playView.selection = {0};
    resetSelection(screen.match, screen.playView);
    EXPECT_TRUE(screen.match.orderBook.orders.empty());
    EXPECT_EQ(screen.pendingFleets(), 0u);
    // The 4 ships of the planned fleet return to the 5 that stayed.
    EXPECT_EQ(screen.match.state.planets[0].ships, 9);
    EXPECT_TRUE(screen.playView.selection.empty());
}

TEST(OrderInput, ChangingTheShareInAutoModeResetsTheKeep) {
    Screen screen;
    screen.playView.autoMode = true;
    // The values are the keep, the peak and the targets. The peak of 9 is the number from which a
    // new keep is worked out.
    screen.match.orderBook.orders[0] = AutoOrder{5, 9, {2}};
    screen.playView.selection = {0, 1};
    applyFleetPercent(screen.match, screen.playView, 25);
    EXPECT_EQ(screen.match.orderBook.orders[0].keep, 7);  // 9 - round(2.25)
    applyFleetPercent(screen.match, screen.playView, 0);
    // The share of 0 percent is 0, so the keep rises to the peak, 9 - 0 = 9. The order stays in
    // the book and its peak is unchanged.
    EXPECT_EQ(screen.match.orderBook.orders[0].keep, 9);
    EXPECT_EQ(screen.match.orderBook.orders[0].peak, 9);
    EXPECT_EQ(screen.playView.fleetPercent, 0);
}

TEST(OrderInput, TheSliderSnapsTo100OnlyWhenPressed) {
    Screen screen;
    const Rectangle slider = hud::bottomBarControls(true).slider;
    // Percentages run along the track between these two ends, not along the full width of the
    // slider's rectangle.
    const float at90 = hud::sliderTrackLeft(slider) + 0.9f * (hud::sliderTrackRight(slider) - hud::sliderTrackLeft(slider));
    // The rectangle given here is also the one against which the later moves are measured.
    beginSliderDrag(screen.pointer, screen.match, screen.playView, at90, slider);
    EXPECT_EQ(screen.playView.fleetPercent, 100);
    EXPECT_TRUE(screen.pointer.sliderDragging);
    // Moves away and then back to the pressed x. The same position that gave 100 at the press now
    // gives 90, so the snap belongs to the press alone.
    screen.send(PointerEventType::Move, {at90 - 10, 500});
    screen.send(PointerEventType::Move, {at90, 500});
    EXPECT_NEAR(screen.playView.fleetPercent, 90, 1e-4);
    // The release position still counts, and a point left of the track is clamped to 0.
    screen.send(PointerEventType::Release, {slider.x - 50, 500});
    EXPECT_EQ(screen.playView.fleetPercent, 0);
    EXPECT_FALSE(screen.pointer.sliderDragging);

    // 89.2 percent lies just under the point where a press snaps, so the value is taken as it is.
    const float at89 = hud::sliderTrackLeft(slider) + 0.892f * (hud::sliderTrackRight(slider) - hud::sliderTrackLeft(slider));
    beginSliderDrag(screen.pointer, screen.match, screen.playView, at89, slider);
    EXPECT_NEAR(screen.playView.fleetPercent, 89.2, 1e-4);
    // The edges of the rectangle give the full range because positions are clamped to the ends of
    // the track.
    EXPECT_EQ(sliderPercentAt(slider.x, slider), 0);
    EXPECT_EQ(sliderPercentAt(slider.x + slider.width, slider), 100);
}

TEST(OrderInput, WheelAndPinchZoomTheView) {
    Screen screen;
    const float fit = screen.view.zoom;
    screen.send(PointerEventType::Wheel, {480, 300}, 2);
    // Each wheel step multiplies the zoom by 1.25, so two give 1.25 * 1.25 = 1.5625, and the
    // result is capped at 3.
    EXPECT_NEAR(screen.view.zoom, std::min(3.0f, fit * 1.5625f), 1e-4);
    screen.send(PointerEventType::Wheel, {480, 50}, 1);  // over the top bar: nothing
    EXPECT_NEAR(screen.view.zoom, std::min(3.0f, fit * 1.5625f), 1e-4);

    // A pinch needs a galaxy press; it turns the press into a drag, so no tap follows.
    Screen pinch;
    const float start = pinch.view.zoom;
    // No press is active yet, so this pinch is ignored and the scale stays 0.
    pinch.send(PointerEventType::PinchBegin, {480, 300}, 100);
    EXPECT_EQ(pinch.pointer.pinchScale, 0);
    pinch.send(PointerEventType::Press, pinch.at(0));
    pinch.send(PointerEventType::PinchBegin, {480, 300}, 100);
    EXPECT_EQ(pinch.pointer.pinchScale, 100);
    pinch.send(PointerEventType::PinchChange, {480, 300}, 150);
    // The zoom follows the ratio of the scales, 150 / 100 = 1.5, under the same cap of 3.
    EXPECT_NEAR(pinch.view.zoom, std::min(3.0f, start * 1.5f), 1e-4);
    pinch.send(PointerEventType::Move, {10, 10});  // ignored during the pinch
    pinch.send(PointerEventType::PinchEnd, {480, 300});
    EXPECT_EQ(pinch.pointer.pinchScale, 0);
    // Ending the pinch does not end the press, so a release still has to follow.
    EXPECT_TRUE(pinch.pointer.galaxyPress);
    // Released right on planet 0, where a plain tap would have selected it.
    pinch.send(PointerEventType::Release, pinch.at(0));
    EXPECT_TRUE(pinch.playView.selection.empty());
    EXPECT_FALSE(pinch.pointer.active());
}

TEST(OrderInput, CancelEndsEveryPressAndDrag) {
    Screen screen;
    screen.send(PointerEventType::Press, screen.at(0));
    screen.send(PointerEventType::PinchBegin, {480, 300}, 50);
    // One Cancel ends both the press and the pinch. The release that follows finds no press to
    // finish and therefore selects nothing.
    screen.send(PointerEventType::Cancel, {0, 0});
    EXPECT_FALSE(screen.pointer.active());
    screen.send(PointerEventType::Release, screen.at(0));
    EXPECT_TRUE(screen.playView.selection.empty());
}

TEST(OrderInput, TheFloatingPanelIsDraggedByItsHandleInsideTheGalaxy) {
    Screen screen;
    screen.tap(0);
    ASSERT_EQ(screen.playView.selection, std::vector<int32_t>{0});
    // Selecting the planet has placed the panel, so the rectangle is valid from here on.
    const Rectangle panel = screen.playView.panelRect;
    EXPECT_EQ(panel.width, 332);
    EXPECT_EQ(panel.height, 52);
    screen.send(PointerEventType::Press, {panel.x + 10, panel.y + 10});
    EXPECT_TRUE(screen.pointer.panelDragging);
    // Far outside the galaxy, so both coordinates run into their limits.
    screen.send(PointerEventType::Move, {2000, 2000});
    screen.send(PointerEventType::Release, {2000, 2000});
    EXPECT_TRUE(screen.playView.panelMoved);
    // The right edge stops 4 pixels short of the 960 pixel width, which gives x = 624.
    EXPECT_EQ(screen.playView.panelRect.x, 960 - 332 - 4);
    // The galaxy spans y 102 to 540. The 56 is the panel's height of 52 plus a margin of 4, which
    // gives y = 484.
    EXPECT_EQ(screen.playView.panelRect.y, 102 + 438 - 56);
    EXPECT_EQ(screen.playView.selection, std::vector<int32_t>{0});

    // A press on the panel while a turn resolves goes nowhere.
    screen.match.state.startResolving();
    const Rectangle moved = screen.playView.panelRect;
    screen.send(PointerEventType::Press, {moved.x + 10, moved.y + 10});
    // The press is swallowed: it starts no panel drag and does not fall through to the galaxy
    // beneath the panel.
    EXPECT_FALSE(screen.pointer.active());
}

TEST(OrderInput, TappingAFleetFocusesItsPathAndTappingItAgainLeaves) {
    Screen screen;
    screen.match.state.fleets.push_back(Fleet{2, 2, 0, 5, 0, 60});
    // The fleet was added to the list by hand, so arrivals cached earlier are dropped before
    // anything reads them.
    screen.match.state.clearArrivalCache();
    screen.playView.selection = {1};
    // The hit is filled in by hand, so the test does not depend on where the fleet would be drawn.
    GalaxyHit hit;
    hit.kind = GalaxyHitKind::Fleet;
    hit.planet = 0;
    hit.hasWindow = true;
    // Ticks 41 to 60 are 20 ticks, the length of one turn, and end with the fleet's arrival at
    // tick 60.
    hit.windowFirst = 41;
    hit.windowLast = 60;
    tapGalaxy(screen.match, screen.playView, screen.view, hit, kEmptySpace, false);
    EXPECT_TRUE(screen.playView.pathFocusOn);
    EXPECT_TRUE(screen.playView.selection.empty());
    EXPECT_EQ(screen.playView.pathFocus.planet, 0);
    // The identical hit now matches the focused path, so it switches the focus off instead of
    // setting it again.
    tapGalaxy(screen.match, screen.playView, screen.view, hit, kEmptySpace, false);
    EXPECT_FALSE(screen.playView.pathFocusOn);
}

TEST(OrderInput, EndTurnCommitsAndClearsAutoMode) {
    struct Case {
        bool floating;
        std::vector<int32_t> selection;
        bool selectMore;
        bool keeps;
    };
    // The selection survives only with the bottom bar, a single planet and selectMore off
    // together. Each row after the first breaks one of these three conditions.
    const Case cases[] = {
        {false, {0}, false, true},  // bottom bar, one planet: kept for the next turn
        {false, {0, 1}, false, false},
        {false, {0}, true, false},
        {true, {0}, false, false},
    };
    for (const Case& c : cases) {
        Screen screen(MatchMode::TurnBased, c.floating);
        screen.playView.selection = c.selection;
        screen.playView.selectMore = c.selectMore;
        screen.playView.autoMode = true;
        EXPECT_TRUE(endTurn(screen.match, screen.playView, c.floating));
        EXPECT_EQ(screen.playView.selection.empty(), !c.keeps);
        EXPECT_FALSE(screen.playView.autoMode);
        // A committed turn resolves over 20 ticks, and until they have run a second endTurn is
        // refused.
        EXPECT_EQ(screen.match.state.resolveTicksLeft, 20);
        EXPECT_FALSE(endTurn(screen.match, screen.playView, c.floating));  // already resolving
    }
    Screen noticed;
    // A notice still waiting in the match blocks the end of the turn, so resolving does not start.
    noticed.match.notices.push_back({});
    EXPECT_FALSE(endTurn(noticed.match, noticed.playView, true));
    EXPECT_EQ(noticed.match.state.resolveTicksLeft, 0);
}

TEST(OrderInput, RealTimeSendsLaunchAtOnce) {
    Screen screen(MatchMode::RealTime);
    // Pausing does not hold back a send: the fleet exists and its 4 ships have left the garrison,
    // 9 - 4 = 5, although time stands still.
    screen.match.paused = true;
    screen.tap(0);
    screen.tap(2);
    ASSERT_EQ(screen.pendingFleets(), 1u);
    EXPECT_EQ(screen.match.state.fleets[0].ships, 4);
    EXPECT_EQ(screen.match.state.planets[0].ships, 5);
}

TEST(OrderInput, PressesOutsideTheGalaxyGoToTheHud) {
    Screen screen;
    const Rectangle action = hud::actionButton;
    screen.tap({action.x + 5, action.y + 5});  // "End turn"
    EXPECT_EQ(screen.match.state.resolveTicksLeft, 20);
    EXPECT_FALSE(screen.pointer.active());

    // In the bottom bar the open arrivals panel lies over the galaxy and takes its presses.
    Screen bottom(MatchMode::TurnBased, false);
    bottom.tap(0);
    ASSERT_EQ(bottom.playView.selection, std::vector<int32_t>{0});
    const Rectangle button = hud::arrivalsButton;
    bottom.tap({button.x + 5, button.y + 5});
    EXPECT_TRUE(bottom.playView.arrivalsOpen);
    bottom.tap({20, 300});  // outside the panel, inside the galaxy: closes it, nothing else
    EXPECT_FALSE(bottom.playView.arrivalsOpen);
    EXPECT_FALSE(bottom.pointer.active());
    // A tap on empty space normally clears the selection. That it is still there shows that
    // closing the panel used up the press.
    EXPECT_EQ(bottom.playView.selection, std::vector<int32_t>{0});
}

TEST(OrderInput, MainMenuKeepsTheMatchToBeResumed) {
    Screen screen;
    AppScreen appScreen = AppScreen::Playing;
    screen.match.canResume = true;
    screen.playView.selection = {0};
    // A tick other than 0 and a selection that isn't empty would reveal a restart of the match.
    screen.match.state.tick = 40;
    screen.match.viewResetPending = false;
    openMainMenu(appScreen);
    EXPECT_EQ(appScreen, AppScreen::MainMenu);
    EXPECT_EQ(screen.match.state.tick, 40);
    EXPECT_EQ(screen.playView.selection, std::vector<int32_t>{0});
    EXPECT_FALSE(screen.match.viewResetPending);
    EXPECT_TRUE(screen.match.canResume);
}

TEST(OrderInput, FrameBasedEventsFollowTheMouse) {
    PointerState idle;
    FrameMouse mouse;
    mouse.position = {100, 200};
    // A mouse at rest, with no button and no wheel movement, gives no event, not even a Move.
    EXPECT_TRUE(frameBasedEvents(idle, mouse).empty());
    mouse.down = true;
    EXPECT_TRUE(frameBasedEvents(idle, mouse).empty());  // held, but nothing began here
    mouse.pressed = true;
    mouse.wheel = -1;
    std::vector<PointerEvent> events = frameBasedEvents(idle, mouse);
    ASSERT_EQ(events.size(), 2u);
    // The wheel event comes before the press of the same frame, so the zoom is applied before the
    // press position is interpreted.
    EXPECT_EQ(events[0].type, PointerEventType::Wheel);
    EXPECT_EQ(events[0].value, -1);
    EXPECT_EQ(events[1].type, PointerEventType::Press);

    PointerState pressed;
    pressed.galaxyPress = true;
    // The values are the position, pressed, down and wheel: the button is held but was not pressed
    // in this frame.
    mouse = {{110, 200}, false, true, 0};
    events = frameBasedEvents(pressed, mouse);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, PointerEventType::Move);
    mouse.down = false;
    events = frameBasedEvents(pressed, mouse);
    ASSERT_EQ(events.size(), 1u);
    // The release is derived from the button being up while a press is still active. It comes
    // alone, without a last Move.
    EXPECT_EQ(events[0].type, PointerEventType::Release);
}

}  // namespace
}  // namespace vandrel
