// The galaxy region of the play screen, computed into a DrawList every frame, back to front:
// hazard fields, fleet paths and markers (dimmed group first), their labels, the send preview,
// planets, landing notices and the Path Focus box. It reads the match and never changes the
// simulation (it does fill the route and arrival caches).
#pragma once

#include <raylib.h>

#include "ui/draw_list.h"
#include "play/galaxy_view.h"
#include "play/play_view.h"
#include "storage/settings.h"

namespace vandrel {

// The background behind the galaxy: from below the top bar to the bottom of the galaxy region.
void buildGalaxyBackground(DrawList& list, const GalaxyView& view);

// `pointer` is in canvas units; it picks the planet the send preview aims at. What lies
// wholly outside the galaxy region is left out, unless `cull` is false (for checking the
// picture against the whole one).
void buildGalaxy(DrawList& list, Match& match, const PlayView& playView, const GalaxyView& view,
                 const PlaySettings& settings, Vector2 pointer, bool cull = true);

}  // namespace vandrel
