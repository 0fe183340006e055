// What reaches the current screen and its overlays (app/navigation.h): a press goes to the
// overlays front to back, then to the screen; drawing paints the screen, then the overlays
// back to front.
#pragma once

#include <cstdint>
#include <optional>

#include "app/game.h"
#include "app/navigation.h"
#include "menus/setup_ui.h"
#include "ui/pointer_event.h"

namespace vandrel {

// The set-up record the set-up panel shows now, and how.
CustomSetup& shownSetup(Game& game);
SetupContext setupContext(const Game& game);

// Shows the friend or map of the pending launch intent once no match or other screen is in the
// way; true when it did.
bool showPendingIntent(Game& game);

// The number of the online match on screen, 0 for a local match.
int32_t runningOnlineMatch(const Game& game);

// One pointer event in canvas units, at `nowMs`.
void routeEvent(Game& game, const PointerEvent& event, int64_t nowMs);

// The screens' own work of each frame: the set-up panel's held planet button steps on while
// the set-up stays on screen with nothing over it, focused, frames keep coming and the
// pointer stays down.
void stepScreens(Game& game, const FrameTime& time);

// Draws the current screen and the overlays over it.
void drawScreens(Game& game);

}  // namespace vandrel
