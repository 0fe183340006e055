// The play screen as one picture: the galaxy and the heads-up display around it.
#pragma once

#include <raylib.h>

#include "ui/draw_list.h"
#include "play/galaxy_view.h"
#include "play/order_input.h"
#include "storage/settings.h"

namespace vandrel {

// Over, or seat 1 defeated, with nothing left to watch.
bool matchSettled(const Match& match);

// Everything but the starfield behind it (buildGalaxyBackground).
void buildPlayScreen(DrawList& list, Match& match, const PlayView& playView, const GalaxyView& view,
                     const PlaySettings& settings, const PointerState& pointer, Vector2 pointerPosition);

}  // namespace vandrel
