#pragma once

#include "play/galaxy_view.h"
#include "sim/game_state.h"

namespace vandrel {

// A plain picture of the galaxy: the starfield, hazard fields as faint rings and planets as
// discs in their owners' colours with their garrisons.
void drawGalaxySketch(const GameState& state, const GalaxyView& view);

}  // namespace vandrel
