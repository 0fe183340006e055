// The heads-up display around the galaxy: the top bar with the clock and match buttons, the
// seat legend, the bottom bar with the status line or the arrivals summary, the fleet
// controls in either placement and the arrivals panel. Its drawing and its press handler use
// the rectangles of hud_layout.h in the same order.
#pragma once

#include <raylib.h>

#include <string>

#include "ui/draw_list.h"
#include "play/galaxy_view.h"
#include "play/order_input.h"
#include "storage/settings.h"

namespace vandrel {

struct StatusText {
    std::string title;
    std::string message;
};
// What the status line tells the player when no planet is chosen.
StatusText statusText(const Match& match, const PlayView& playView);

// "Turn  3" or "Real time  01:15".
std::string clockText(const Match& match);

void buildHud(DrawList& list, Match& match, const PlayView& playView, const GalaxyView& view,
              const PlaySettings& settings, const PointerState& pointer, Vector2 pointerPosition);

// A press outside the galaxy (or on the floating fleet panel).
HudPressResult pressHud(Match& match, PlayView& playView, GalaxyView& view, PointerState& pointer,
                        const PlaySettings& settings, Vector2 point);

// Bottom-bar placement: the arrivals panel takes presses while open (a press outside it
// closes it), and its button opens it. True when the press was taken. Asked before the
// galaxy, since the panel lies over it.
bool pressArrivals(Match& match, PlayView& playView, const PlaySettings& settings, Vector2 point);

}  // namespace vandrel
