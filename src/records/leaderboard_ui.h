// The leaderboard screen: the records service's last board page, six rows a page, the player's
// own rank pinned below the list, and paging by buttons, vertical drags and the wheel.
// leaderboardButtons gives the buttons that the panel both draws and presses.
#pragma once

#include <raylib.h>

#include <string>
#include <vector>

#include "ui/panel_pass.h"
#include "ui/pointer_event.h"
#include "records/records_service.h"

namespace vandrel {

enum class LeaderboardAction : int32_t { None, Back, Previous, TopHundred, Next, Bar };

struct LeaderboardButton {
    Rectangle rect;
    std::string text;
    bool enabled = true;
    LeaderboardAction action = LeaderboardAction::None;
};

// A press on the list remembers where it began until the release.
struct LeaderboardDrag {
    bool active = false;
    float startY = 0;
};

std::vector<LeaderboardButton> leaderboardButtons(const RecordsService& records);
// The screen, drawn or answering a press with the action it took. Back is left to the
// campaign screen; the rest is handled here.
LeaderboardAction leaderboardPanel(PanelPass& pass, RecordsService& records);
LeaderboardAction clickLeaderboard(RecordsService& records, Vector2 point);
// Presses, releases and wheel movements over the list.
void dragLeaderboard(RecordsService& records, LeaderboardDrag& drag, const PointerEvent& event);

}  // namespace vandrel
