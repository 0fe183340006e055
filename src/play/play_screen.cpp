#include "play/play_screen.h"

#include "menus/palette.h"
#include "menus/widgets.h"
#include "play/galaxy_draw.h"
#include "play/hud.h"
#include "play/list_widgets.h"

namespace vandrel {

namespace {

// Stands in for the end-of-match screen: the status line's last words over the dimmed match.
void buildFinalWords(DrawList& list, const Match& match) {
    list.rect({0, 0, kCanvasWidth, kCanvasHeight}, at(palette::background, 0.83f));
    StatusText status = statusText(match);
    Rectangle box{250, 214, 460, 92};
    listPanel(list, box);
    listLabel(list, status.title, kCanvasWidth / 2, box.y + 18, 24, palette::text, true);
    listFittedCentred(list, status.message, {box.x + 20, box.y + 56, box.width - 40, 16}, 16, palette::dimText);
}

}  // namespace

bool matchSettled(const Match& match) {
    return (match.state.gameOver || match.state.localDefeated) && match.notices.empty();
}

void buildPlayScreen(DrawList& list, Match& match, const GalaxyView& view, const PlaySettings& settings,
                     const PointerState& pointer, Vector2 pointerPosition) {
    buildGalaxy(list, match, view, settings, pointerPosition);
    buildHud(list, match, view, settings, pointer, pointerPosition);
    if (matchSettled(match)) buildFinalWords(list, match);
}

}  // namespace vandrel
