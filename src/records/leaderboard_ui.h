// The leaderboard screen: the records service's last board page, six rows a page, the player's
// own rank pinned below the list, and paging by buttons, vertical drags and the wheel.
// Immediate-mode: leaderboardButtons gives the rectangles the draw and click passes share.
#pragma once

#include <raylib.h>

#include <string>
#include <vector>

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
void drawLeaderboard(const RecordsService& records, Vector2 pointer);
// Back returns LeaderboardAction::Back for the campaign screen; the rest is handled here.
LeaderboardAction clickLeaderboard(RecordsService& records, Vector2 point);
// Presses, releases and wheel movements over the list.
void dragLeaderboard(RecordsService& records, LeaderboardDrag& drag, const PointerEvent& event);

}  // namespace vandrel
