/*
 * Brings the selection in line with current planet ownership and resets the view state that relied
 * on the planets removed.
 */
#include "play/play_view.h"

#include <vector>

namespace vandrel {

bool settleSelection(Match& match, PlayView& playView, bool floating) {
    const std::vector<Planet>& planets = match.state.planets;
    auto lost = [&](int32_t index) {
        return index < 0 || size_t(index) >= planets.size() || planets[size_t(index)].owner != 1;
    };
    // The order of the rest is kept, so the last survivor is the anchor. Losing any planet, not
    // just the anchor, can ask for a new placement.
    bool removed = std::erase_if(playView.selection, lost) > 0;
    bool placePanel = false;
    if (removed) {
        if (playView.selection.empty()) {
            playView.selectMore = false;
            playView.autoMode = false;
        } else if (floating) {
            playView.panelMoved = false;
            placePanel = true;
        }
        playView.arrivalsOpen = false;
    }
    if (playView.selection.empty() || match.state.gameOver || match.state.localDefeated)
        playView.arrivalsOpen = false;
    return placePanel;
}

}  // namespace vandrel
