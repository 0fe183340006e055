// Where the floating fleet panel goes: near the anchor planet (the last selected one), clear
// of planet discs and, where it can be, of their labels.
#pragma once

#include <raylib.h>

#include "play/galaxy_view.h"
#include "play/play_view.h"

namespace vandrel {

// Places `playView.panelRect` for the anchor planet; with no selection it is left alone. An
// anchor outside the galaxy region parks the panel over the top bar.
void placeFloatingPanel(const Match& match, PlayView& playView, const GalaxyView& view);

// The panel's position while being dragged with the pointer at `pointer`, grabbed `grab`
// units from its corner: kept inside the galaxy region.
Rectangle draggedPanel(Rectangle panel, Vector2 pointer, Vector2 grab, const GalaxyView& view);

}  // namespace vandrel
