/*
 * Builds the galaxy first and the heads-up display second into the same draw list; a match counts
 * as settled only once its notices are gone, however it ended.
 */
#include "play/play_screen.h"

#include "play/galaxy_draw.h"
#include "play/hud.h"

namespace vandrel {

bool matchSettled(const Match& match) {
    return (match.state.gameOver || match.state.localDefeated) && match.notices.empty();
}

void buildPlayScreen(DrawList& list, Match& match, const GalaxyView& view, const PlaySettings& settings,
                     const PointerState& pointer, Vector2 pointerPosition) {
    buildGalaxy(list, match, view, settings, pointerPosition);
    buildHud(list, match, view, settings, pointer, pointerPosition);
}

}  // namespace vandrel
