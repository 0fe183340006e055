// Order input of the play screen: pointer events become selections, sends, automatic orders
// and view changes. The heads-up display's presses come back here for what they do to the
// match.
#pragma once

#include <raylib.h>

#include <vector>

#include "play/galaxy_view.h"
#include "play/play_view.h"
#include "storage/settings.h"
#include "ui/pointer_event.h"

namespace vandrel {

// A press moved this far from where it began is a drag, not a tap.
inline constexpr float kDragDistance = 6;

// The play screen's pointer state between events.
struct PointerState {
    bool galaxyPress = false;
    bool dragging = false;
    Vector2 pressPosition = {};
    Vector2 lastPosition = {};
    float pinchScale = 0;  // 0 while no pinch
    bool sliderDragging = false;
    Rectangle slider = {};  // the slider being dragged
    bool panelDragging = false;
    Vector2 panelGrab = {};  // pointer offset from the panel's corner
    bool pressedWhileLocked = false;  // a turn was resolving when the press began
    GalaxyHit hit;

    // A press, drag, pinch or slider is under way: the screen must keep redrawing.
    bool active() const { return galaxyPress || pinchScale > 0 || sliderDragging || panelDragging; }
};

// Ends every press, drag and pinch (focus lost, a new view).
void endPointerDrags(PointerState& pointer);

// What a press on the play screen did; OpenOptions and OpenMainMenu ask the run loop to show
// that screen.
enum class HudPressResult { NotTaken, Taken, OpenOptions, OpenMainMenu };

// Routes one event of the play screen showing its match with no overlay open. A press on
// "Options" or "Main menu" answers OpenOptions or OpenMainMenu: the run loop shows that screen.
HudPressResult routePointerEvent(Match& match, PlayView& playView, GalaxyView& view, PointerState& pointer,
                                 const PlaySettings& settings, const PointerEvent& event);

// The events the frame-based fallback makes from the mouse state of this frame.
struct FrameMouse {
    Vector2 position = {};
    bool pressed = false;  // went down this frame
    bool down = false;
    float wheel = 0;
};
std::vector<PointerEvent> frameBasedEvents(const PointerState& pointer, const FrameMouse& mouse);

// What a tap in the galaxy at `point` does, with the hit record of the press.
void tapGalaxy(Match& match, PlayView& playView, const GalaxyView& view, const GalaxyHit& hit, Vector2 point,
               bool pressedWhileLocked);

// Sends the selection's ships to planet `target` (or plans automatic orders to it).
void sendToPlanet(Match& match, PlayView& playView, int32_t target, bool floating);

// Heads-up display effects.
// The slider's value under x: 0 at 12 units inside its left end, 100 at 12 inside its right.
double sliderPercentAt(float x, Rectangle slider);
// A press on the slider: drags from the pressed value; one that rounds above 89 snaps to 100.
void beginSliderDrag(PointerState& pointer, Match& match, PlayView& playView, float x, Rectangle slider);
// Sets the fleet share; in Auto mode it also resets the keep of the selection's automatic orders.
void applyFleetPercent(Match& match, PlayView& playView, double percent);
// "End turn": commits the planned turn. False when the turn cannot be ended now.
bool endTurn(Match& match, PlayView& playView, bool floating);
// "Reset": the selected planets lose their automatic orders and planned fleets.
void resetSelection(Match& match, PlayView& playView);
// "Main menu": back to the main menu, the match kept behind it to be resumed.
void openMainMenu(AppScreen& screen);

// "Leave room": leaves the online room; a fresh background match replaces the online one, and
// the caller goes back to the main menu.
void leaveOnlineMatch(Match& match, PlayView& playView);
// "Clear orders": back to the server's board with no orders planned this turn.
void clearOnlineOrders(Match& match, PlayView& playView);

// Whether the fleet controls are shown (planets selected, the match still on for seat 1).
bool fleetControlsShown(const Match& match, const PlayView& playView);
// Whether a turn resolves now.
bool turnResolving(const Match& match);

}  // namespace vandrel
