/*
 * Turns pointer events into selections, sends and view changes. A press goes to whatever lies on
 * top at that point, and the flags it sets in PointerState decide which drag receives the moves
 * and the release that follow. A galaxy press acts only on release and only if it never became a
 * drag; tapGalaxy then selects, opens Path Focus or planet info, or sends through sendToPlanet.
 * How a send is carried out depends on the mode and on whether the match is in an online room. The
 * local player is owner 1 throughout.
 */
#include "play/order_input.h"

#include <algorithm>
#include <cmath>

#include "ui/widgets.h"
#include "play/auto_orders.h"
#include "play/hit_test.h"
#include "play/hud.h"
#include "play/hud_layout.h"
#include "play/panel_placement.h"
#include "play/path_focus.h"
#include "play/send_amounts.h"

namespace vandrel {

namespace {

// The zoom factor is this raised to the wheel value: 2 gives 1.5625, -1 gives 0.8.
constexpr float kWheelZoomBase = 1.25f;
constexpr double kSliderSnapAbove = 89;

float distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool inGalaxyRegion(Vector2 point, const GalaxyView& view) {
    return hit(point, Rectangle{0, kGalaxyTop, kCanvasWidth, view.regionHeight()});
}

bool floatingPanelShown(const Match& match, const PlayView& playView, const GalaxyView& view) {
    return view.floating && fleetControlsShown(match, playView);
}

// Places the floating panel anew after the view or the selection changed, until the player has
// moved it by hand; from then on it stays put.
void viewChanged(const Match& match, PlayView& playView, const GalaxyView& view) {
    if (view.floating && !playView.panelMoved) placeFloatingPanel(match, playView, view);
}

void toggleSelected(PlayView& playView, int32_t planet) {
    auto found = std::find(playView.selection.begin(), playView.selection.end(), planet);
    if (found == playView.selection.end())
        playView.selection.push_back(planet);
    else
        playView.selection.erase(found);
}

// The window counts too: a hit on the same planet and side but with another window is a new focus,
// not a second tap on the old one.
bool sameFocus(const GalaxyHit& a, const GalaxyHit& b) {
    return a.kind == b.kind && a.planet == b.planet && a.ownSide == b.ownSide && a.hasWindow == b.hasWindow &&
           a.windowFirst == b.windowFirst && a.windowLast == b.windowLast;
}

void pressInGalaxy(Match& match, const PlayView& playView, GalaxyView& view, PointerState& pointer,
                   const PlaySettings& settings, Vector2 position) {
    pointer.galaxyPress = true;
    pointer.dragging = false;
    pointer.pressPosition = position;
    pointer.lastPosition = position;
    // Lock and hit are taken now, not at release: in between, a resolving turn may end and fleets
    // may move on, and the tap must act on what was under the pointer when it went down.
    pointer.pressedWhileLocked = turnResolving(match);
    pointer.hit = galaxyHitAt(match, playView, view, position, settings.hidePathBehindShips);
}

void moveGalaxyPress(Match& match, PlayView& playView, GalaxyView& view, PointerState& pointer,
                     const PointerEvent& event) {
    // Once set, dragging stays set until the release, so a pointer that returns to its starting
    // point makes no tap. A move of 3 by 4 is a distance of 5 and still a tap; 6 is a drag.
    if (!pointer.dragging && distance(event.position, pointer.pressPosition) >= kDragDistance) pointer.dragging = true;
    if (pointer.dragging) {
        // On the first drag event lastPosition is still the press position, so the distance
        // covered before the threshold is not lost.
        view.zoomAbout(pointer.lastPosition, event.position, 1);
        pointer.lastPosition = event.position;
        viewChanged(match, playView, view);
    }
    if (event.type != PointerEventType::Release) return;
    const bool tap = !pointer.dragging;
    pointer.galaxyPress = false;
    pointer.dragging = false;
    if (tap) {
        // tapGalaxy may change the selection in several ways; comparing with a copy places the
        // panel anew only when it really changed.
        const std::vector<int32_t> before = playView.selection;
        tapGalaxy(match, playView, view, pointer.hit, pointer.pressPosition, pointer.pressedWhileLocked);
        if (playView.selection != before) viewChanged(match, playView, view);
    }
}

void moveSlider(Match& match, PlayView& playView, PointerState& pointer, const PointerEvent& event) {
    // If a turn starts to resolve during the drag, the value stands still, but the release below
    // still ends the drag.
    if (!turnResolving(match)) applyFleetPercent(match, playView, sliderPercentAt(event.position.x, pointer.slider));
    pointer.lastPosition = event.position;
    if (event.type == PointerEventType::Release) pointer.sliderDragging = false;
}

void movePanel(PlayView& playView, const GalaxyView& view, PointerState& pointer, const PointerEvent& event) {
    playView.panelRect = draggedPanel(playView.panelRect, event.position, pointer.panelGrab, view);
    // From the first event after the grab, viewChanged leaves the panel where it is.
    playView.panelMoved = true;
    if (event.type == PointerEventType::Release) pointer.panelDragging = false;
}

// A press on a paged Path Focus box turns its page: back on its left half, on on its right.
bool pressPathFocusBox(Match& match, PlayView& playView, const GalaxyView& view, Vector2 position) {
    if (!playView.pathFocusOn) return false;
    const PathFocusBox box = pathFocusBox(match, playView, view);
    // A box without pages lets the press through to the galaxy beneath it.
    if (!box.shown || !box.paged() || !hit(position, box.box)) return false;
    const bool back = position.x < box.box.x + box.box.width / 2;
    // Held at both ends: back on page 0 stays on 0, and the press still counts as taken.
    playView.pathFocusIndex = std::clamp(box.page + (back ? -1 : 1), 0, box.pages - 1);
    return true;
}

HudPressResult press(Match& match, PlayView& playView, GalaxyView& view, PointerState& pointer,
                     const PlaySettings& settings, Vector2 position) {
    // Drops a slider or galaxy drag whose release never arrived, so it cannot receive the moves of
    // this press.
    pointer.sliderDragging = false;
    pointer.galaxyPress = false;
    pointer.dragging = false;
    // The arrivals panel lies over the galaxy.
    if (!view.floating && pressArrivals(match, playView, settings, position)) return HudPressResult::Taken;
    const Rectangle panel = playView.panelRect;
    if (floatingPanelShown(match, playView, view) && hit(position, panel)) {
        // While a turn resolves the panel swallows the press, so it does not fall through to the
        // galaxy behind.
        if (turnResolving(match)) return HudPressResult::Taken;
        // The strip at the panel's left edge drags it; a press elsewhere on the panel goes on to
        // its controls.
        const Rectangle handle{panel.x, panel.y, hud::floatingHandleWidth, panel.height};
        if (hit(position, handle)) {
            pointer.panelDragging = true;
            pointer.panelGrab = {position.x - panel.x, position.y - panel.y};
            return HudPressResult::Taken;
        }
        return pressHud(match, playView, view, pointer, settings, position);
    }
    if (inGalaxyRegion(position, view)) {
        if (!pressPathFocusBox(match, playView, view, position))
            pressInGalaxy(match, playView, view, pointer, settings, position);
        return HudPressResult::Taken;
    }
    return pressHud(match, playView, view, pointer, settings, position);
}

}  // namespace

bool turnResolving(const Match& match) { return match.state.resolveTicksLeft > 0; }

bool fleetControlsShown(const Match& match, const PlayView& playView) {
    return !playView.selection.empty() && !match.state.gameOver && !match.state.localDefeated &&
           !match.onlineCommitted();
}

// The hit, the positions and the lock flag need no clearing, since the next galaxy press sets them
// all.
void endPointerDrags(PointerState& pointer) {
    pointer.galaxyPress = false;
    pointer.dragging = false;
    pointer.pinchScale = 0;
    pointer.sliderDragging = false;
    pointer.panelDragging = false;
}

HudPressResult routePointerEvent(Match& match, PlayView& playView, GalaxyView& view, PointerState& pointer,
                                  const PlaySettings& settings, const PointerEvent& event) {
    switch (event.type) {
    case PointerEventType::Cancel:
        endPointerDrags(pointer);
        return HudPressResult::NotTaken;
    case PointerEventType::PinchBegin:
        // Only a pinch that follows a galaxy press counts. Marking it as a drag keeps the final
        // release from being read as a tap.
        if (pointer.galaxyPress) {
            // At least 1, because a pinchScale of 0 means no pinch and because the next change
            // divides by it.
            pointer.pinchScale = std::max(1.0f, event.value);
            pointer.dragging = true;
        }
        return HudPressResult::NotTaken;
    case PointerEventType::PinchChange:
        if (pointer.pinchScale > 0) {
            const float scale = std::max(1.0f, event.value);
            // Each change zooms by the ratio to the one before: values 100, 150, 120 give factors
            // 1.5 and 0.8, together 1.2.
            view.zoomAbout(event.position, event.position, scale / pointer.pinchScale);
            pointer.pinchScale = scale;
            viewChanged(match, playView, view);
        }
        return HudPressResult::NotTaken;
    case PointerEventType::PinchEnd:
        pointer.pinchScale = 0;
        return HudPressResult::NotTaken;
    case PointerEventType::Wheel:
        // No wheel zoom during a galaxy press or slider drag, so the view does not change scale
        // under a held pointer.
        if (inGalaxyRegion(event.position, view) && !pointer.sliderDragging && !pointer.galaxyPress) {
            view.zoomAbout(event.position, event.position, std::pow(kWheelZoomBase, event.value));
            viewChanged(match, playView, view);
        }
        return HudPressResult::NotTaken;
    default:
        break;
    }
    if (pointer.pinchScale > 0) return HudPressResult::NotTaken;  // the pinch owns the pointer until it ends

    if (event.type == PointerEventType::Press) {
        // Only a press can give an answer other than NotTaken; moves and releases return NotTaken
        // even when they drive a drag.
        return press(match, playView, view, pointer, settings, event.position);
    } else if (pointer.panelDragging) {
        movePanel(playView, view, pointer, event);
    } else if (pointer.galaxyPress) {
        moveGalaxyPress(match, playView, view, pointer, event);
    } else if (pointer.sliderDragging) {
        moveSlider(match, playView, pointer, event);
    }
    return HudPressResult::NotTaken;
}

// Moves and releases are made only while a press or drag is held. A click that goes down and up
// within one frame gives a Press now and, if that press started a drag or galaxy press, its
// Release in the next frame.
std::vector<PointerEvent> frameBasedEvents(const PointerState& pointer, const FrameMouse& mouse) {
    std::vector<PointerEvent> events;
    // The wheel goes before the press, since a galaxy press routed first would make
    // routePointerEvent ignore it.
    if (mouse.wheel != 0) events.push_back({PointerEventType::Wheel, mouse.position, mouse.wheel});
    if (mouse.pressed)
        events.push_back({PointerEventType::Press, mouse.position, 0});
    else if (pointer.galaxyPress || pointer.sliderDragging || pointer.panelDragging)
        events.push_back({mouse.down ? PointerEventType::Move : PointerEventType::Release, mouse.position, 0});
    return events;
}

void tapGalaxy(Match& match, PlayView& playView, const GalaxyView& view, const GalaxyHit& hit, Vector2 point,
               bool pressedWhileLocked) {
    if (hit.kind == GalaxyHitKind::Fleet || hit.kind == GalaxyHitKind::Path) {
        // A second tap on the focused fleet or path closes the focus and leaves the selection
        // alone.
        if (playView.pathFocusOn && sameFocus(playView.pathFocus, hit)) {
            playView.pathFocusOn = false;
            return;
        }
        playView.selection.clear();
        playView.infoPlanet.reset();
        playView.pathFocus = hit;
        playView.pathFocusOn = true;
        playView.pathFocusIndex = 0;
        return;
    }

    playView.pathFocusOn = false;
    const GameState& state = match.state;
    const bool canAct = !state.gameOver && !state.localDefeated && !match.onlineCommitted();
    // A press made while a turn resolved stays locked even if the turn ended before the release,
    // so it never sends ships.
    const bool locked = turnResolving(match) || pressedWhileLocked;
    const std::optional<int32_t> found = planetNear(match, view, point, kPlanetTapReach);
    if (!found) {
        playView.selection.clear();
        playView.infoPlanet.reset();
        return;
    }
    const int32_t planet = *found;
    const bool own = state.planets[size_t(planet)].owner == 1;
    if (own && canAct) {
        // With planet 3 selected, a tap on own planet 5 sends from 3 to 5; with selectMore on, it
        // selects both; while locked, it leaves only 5 selected.
        if (playView.selection.empty() || playView.selectMore || locked) {
            // While locked, a tap on an unselected planet replaces the selection even with
            // selectMore on; a tap on a selected one just removes it.
            if (locked && !contains(playView.selection, planet)) playView.selection.clear();
            toggleSelected(playView, planet);
            playView.infoPlanet.reset();
        } else {
            sendToPlanet(match, playView, planet, view.floating);
        }
        return;
    }
    if (!own && canAct && !playView.selection.empty() && !locked) {
        sendToPlanet(match, playView, planet, view.floating);
        return;
    }
    // Reached when the tap can neither select nor send: the player cannot act, or the planet is
    // not owned and nothing is selected or the turn is locked. A second tap on the same planet
    // hides its info.
    playView.selection.clear();
    if (playView.infoPlanet == planet)
        playView.infoPlanet.reset();
    else
        playView.infoPlanet = planet;
}

void sendToPlanet(Match& match, PlayView& playView, int32_t target, bool floating) {
    // A tap on the only selected planet deselects it.
    if (playView.selection.size() == 1 && playView.selection[0] == target) {
        playView.selection.clear();
        return;
    }
    const SendAmounts amounts = sendAmounts(match, playView);
    // With no ships to send, the selection is kept for another try. Auto mode goes on because an
    // order may be set before there is a surplus, and the floating layout goes on to clear the
    // selection at the end.
    if (amounts.total == 0 && !playView.autoMode && !floating) return;

    GameState& state = match.state;
    std::vector<FleetOrder> orders;
    for (int32_t source : playView.selection) {
        // The target may itself be selected; it sends nothing to itself.
        const int32_t ships = amounts.from(source);
        if (source != target && ships > 0) orders.push_back({1, uint64_t(source), uint64_t(target), ships});
    }
    OnlineLink& online = match.online;
    if (state.mode == MatchMode::TurnBased) {
        // The send is refused as a whole, not cut short: with a limit of 10, 8 planned and 3 new
        // orders add none. The selection is cleared all the same.
        if (online.present && online.plannedOrders.size() + orders.size() > size_t(online.orderLimit)) {
            showRoomMessage(online, kTooManyFleets);
        } else if (playView.autoMode) {
            // Goes over the selection rather than the orders, so a source with no ships to spare
            // now still gets its automatic order.
            for (int32_t source : playView.selection)
                if (source != target)
                    addAutomaticOrder(match, source, target, amounts.from(source), amounts.reserve());
        } else {
            for (const FleetOrder& order : orders)
                launchPlanned(match, int32_t(order.source), int32_t(order.target), order.ships);
        }
    } else if (online.present) {
        if (!online.ordersBlocked) {
            std::vector<TurnOrder> launched;
            // Launching in the local state shows the fleets without waiting for the server; only
            // launches that state accepted are passed on.
            for (const FleetOrder& order : orders)
                if (state.launch(order)) launched.push_back({int32_t(order.source), int32_t(order.target), order.ships});
            sendLaunches(online, std::move(launched));
        }
    } else {
        for (const FleetOrder& order : orders) state.launch(order);
        // Recorded at once rather than with the next tick. While a server drives the match, no
        // frame is recorded here.
        if (!orders.empty() && !match.serverDriven()) recordFrame(match.recorder, state);
    }
    playView.selection.clear();
}

// Linear along the track and held to 0 to 100: on a track from 112 to 312, x = 162 gives 25 and x
// = 400 gives 100. A track without width gives 0 instead of dividing by zero.
double sliderPercentAt(float x, Rectangle slider) {
    const double track = double(hud::sliderTrackRight(slider) - hud::sliderTrackLeft(slider));
    if (track <= 0) return 0;
    return std::clamp(100.0 * double(x - hud::sliderTrackLeft(slider)) / track, 0.0, 100.0);
}

void beginSliderDrag(PointerState& pointer, Match& match, PlayView& playView, float x, Rectangle slider) {
    if (turnResolving(match)) return;
    double percent = sliderPercentAt(x, slider);
    // 89.4 rounds to 89 and stays; 89.5 rounds to 90 and becomes 100. Only the press snaps, so a
    // later drag can still settle at 95.
    if (std::llround(percent) > kSliderSnapAbove) percent = 100;
    applyFleetPercent(match, playView, percent);
    pointer.sliderDragging = true;
    // Kept so that the whole drag is measured against the slider as it was when pressed.
    pointer.slider = slider;
    pointer.lastPosition = {x, slider.y + slider.height / 2};
}

void applyFleetPercent(Match& match, PlayView& playView, double percent) {
    playView.fleetPercent = std::clamp(percent, 0.0, 100.0);
    if (!playView.autoMode) return;
    std::map<int32_t, AutoOrder>& orders = match.orderBook.orders;
    const bool anyOrder = std::any_of(playView.selection.begin(), playView.selection.end(),
                                      [&](int32_t planet) { return orders.count(planet) > 0; });
    if (!anyOrder) return;
    const int32_t largest = sendAmounts(match, playView).largest;
    // One keep for every ordered planet in the selection, worked out from the largest amount: 40
    // at 75 percent sends 30 and keeps 10.
    const int32_t keep = int32_t(int64_t(largest) - roundHalfAway(double(largest) * playView.fleetPercent / 100.0));
    for (int32_t planet : playView.selection) {
        auto found = orders.find(planet);
        // Selected planets without an automatic order are passed over; the slider never creates
        // one.
        if (found == orders.end()) continue;
        found->second.keep = keep;
        // Keeps peak from falling below the new keep.
        found->second.peak = std::max(found->second.peak, keep);
    }
}

bool endTurn(Match& match, PlayView& playView, bool floating) {
    // The landings of the last turn must have faded from the screen before the next turn can end.
    if (!isPlanning(match.state) || !match.notices.empty()) return false;
    if (match.online.present) {  // "Commit turn": the server resolves it
        if (match.online.ordersBlocked) return false;
        playView.selection.clear();
        playView.autoMode = false;
        // Only queues the request; the local state does not start resolving here.
        commitTurn(match.online);
        return true;
    }
    // Outside the floating layout a single selected planet stays selected for the next turn,
    // unless selectMore is on.
    const bool keepSelection = !floating && playView.selection.size() <= 1 && !playView.selectMore;
    if (!keepSelection) playView.selection.clear();
    playView.autoMode = false;
    match.state.commitTurn();
    // Comes after the commit, so the frame holds the state the turn resolves from.
    recordFrame(match.recorder, match.state);
    return true;
}

void resetSelection(Match& match, PlayView& playView) {
    for (int32_t planet : playView.selection) {
        match.orderBook.orders.erase(planet);
        // A negative index would turn into a huge one when made unsigned.
        if (planet >= 0) match.state.cancelOrdersFrom(uint64_t(planet));
        // Several planets in a row still make one request, because ordersChanged overwrites the
        // newest list.
        if (match.online.present) dropOrdersFrom(match.online, planet);
    }
    playView.selection.clear();
}

void openMainMenu(AppScreen& screen) { screen = AppScreen::MainMenu; }

void leaveOnlineMatch(Match& match, PlayView& playView) {
    // Read before the assignment below, which replaces the link as well. The leave request must in
    // turn be queued after it, or it would vanish with the old match.
    const bool inRoom = match.online.present;
    match = makeBackgroundMatch();
    playView = {};
    if (inRoom) leaveRoom(match.online);  // the run loop hands it on before the next frame
}

void clearOnlineOrders(Match& match, PlayView& playView) {
    // Without pendingState there is no server board to go back to, and a resolving turn is
    // replaced by it anyway when it ends.
    if (!match.online.present || !match.pendingState || turnResolving(match)) return;
    // Copied, not moved: pendingState must stay whole, as runLocalClock takes the turn's result
    // from it.
    match.state = *match.pendingState;
    playView.selection.clear();
    match.orderBook.orders.clear();
    clearPlannedOrders(match.online);
}

}  // namespace vandrel
