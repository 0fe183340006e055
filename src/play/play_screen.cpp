/*
 * Builds the screen's draw list, galaxy first and HUD second, and decides when a match has run its
 * course.
 */
#include "play/play_screen.h"

#include "play/galaxy_draw.h"
#include "play/hud.h"

namespace vandrel {

bool matchSettled(const Match& match) {
    // Unshown or pending notices keep a decided match unsettled.
    return (match.state.gameOver || match.state.localDefeated) && match.notices.empty();
}

void buildPlayScreen(DrawList& list, Match& match, const PlayView& playView, const GalaxyView& view,
                     const PlaySettings& settings, const PointerState& pointer, Vector2 pointerPosition) {
    buildGalaxy(list, match, playView, view, settings, pointerPosition);
    buildHud(list, match, playView, view, settings, pointer, pointerPosition);
}

}  // namespace vandrel
