// The leaderboard screen: the records service's last board, six rows a page, the player's own
// rank pinned below the list, and paging by buttons, vertical drags and the wheel.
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

inline constexpr int32_t kBoardRowsPerPage = 6;

// A press on the list remembers where it began until the release.
struct LeaderboardDrag {
    bool active = false;
    float startY = 0;
};

// The screen's own state beside the records service's board.
struct LeaderboardUi {
    int32_t page = 0;
    int32_t placedBoard = 0;  // the service's boardsTaken when the page was last placed
    LeaderboardDrag drag;
};

// Asks for the top of the universe's board at the difficulty, shown from its first page.
void openLeaderboard(LeaderboardUi& ui, RecordsService& records, int32_t universe, int32_t difficulty);
// A board taken in since the page was placed: one around the player opens on the player's row,
// any other keeps the page within its rows.
void placeBoardPage(LeaderboardUi& ui, const RecordsService& records);

std::vector<LeaderboardButton> leaderboardButtons(const LeaderboardUi& ui, const RecordsService& records);
// The screen, drawn or answering a press with the action it took. Back is left to the
// campaign screen; the rest is handled here.
LeaderboardAction leaderboardPanel(PanelPass& pass, LeaderboardUi& ui, RecordsService& records);
LeaderboardAction clickLeaderboard(LeaderboardUi& ui, RecordsService& records, Vector2 point);
// Presses, releases and wheel movements over the list.
void dragLeaderboard(LeaderboardUi& ui, RecordsService& records, const PointerEvent& event);

}  // namespace vandrel
