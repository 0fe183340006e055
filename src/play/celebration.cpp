/*
 * Decides when the victory screen is shown, runs its clock, draws it and takes the press that ends
 * it. The acknowledged flag set by pressCelebration is what turns celebrationDue false again.
 */
#include "play/celebration.h"

#include <algorithm>

#include "ui/palette.h"
#include "ui/widgets.h"
#include "play/effects.h"
#include "play/hud_layout.h"
#include "ui/list_widgets.h"

namespace vandrel {

bool celebrationDue(const Match& match, AppScreen screen) {
    const GameState& state = match.state;
    // A turn still resolving or a notice still listed holds the celebration back; an online match
    // must also have reached RoomStatus::Finished.
    return match.canResume && screen == AppScreen::Playing && state.gameOver && state.winner == 1 &&
           state.resolveTicksLeft == 0 && match.notices.empty() && !match.celebration.acknowledged &&
           (!match.online.present || match.online.status == RoomStatus::Finished);
}

void advanceCelebration(Celebration& celebration, int64_t elapsedMs) {
    // Milliseconds become seconds: a frame of 16 adds 0.016.
    celebration.time = std::min(kVictorySeconds, celebration.time + float(elapsedMs) / 1000);
}

void buildCelebration(DrawList& list, const Celebration& celebration, const Texture2D& picture, Vector2 pointer) {
    victoryCelebration(list, celebration.time, picture);
    list.rect(hud::yayBackdrop, palette::background);
    listButton(list, hud::yayButton, "Yay!", {true, hit(pointer, hud::yayButton), true});
}

bool pressCelebration(Celebration& celebration, Vector2 point) {
    if (!hit(point, hud::yayButton)) return false;
    celebration.acknowledged = true;
    return true;
}

}  // namespace vandrel
