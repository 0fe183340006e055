// What a change of one of the play screen's three settings does: it takes effect at once,
// whether or not it could be stored, and is stored as its marker file. Each returns whether
// storing worked; the Options panel shows a message while the last one failed.
#pragma once

#include "play/galaxy_view.h"
#include "play/play_view.h"
#include "storage/settings.h"

namespace vandrel {

// The preset share nearest to `percent`; on a tie the smaller one.
double nearestPresetPercent(double percent);

// "Slider" / "Preset buttons": choosing preset buttons snaps the fleet share to a preset.
bool chooseFleetPresetButtons(PlaySettings& settings, PlayView& playView, bool presetButtons);
// "Bottom bar" / "Floating": the galaxy view is laid out again for the new placement.
bool chooseFleetFloating(PlaySettings& settings, const Match& match, PlayView& playView, GalaxyView& view,
                         bool floating);
// "Hide path behind ships" flips.
bool toggleHidePathBehindShips(PlaySettings& settings);

}  // namespace vandrel
