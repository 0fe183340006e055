// The campaign screens: difficulty, universe home, level list, level detail, and the result
// panel after a campaign match. campaignButtons gives the buttons that the panel both draws
// and presses.
#pragma once

#include <raylib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "campaign/catalogue.h"
#include "campaign/progress.h"
#include "play/match.h"
#include "records/leaderboard_ui.h"
#include "records/records_service.h"
#include "ui/panel_pass.h"

namespace vandrel {

// The campaign page open over the menus or a match; None also under the result panel.
enum class CampaignPage : int32_t { None, Difficulty, UniverseHome, LevelList, LevelDetail, Leaderboard };

struct CampaignScreen {
    CampaignPage page = CampaignPage::None;
    Difficulty difficulty = Difficulty::Medium;
    int32_t universe = 1;
    int32_t listPage = 0;
    std::string summaryLine;
    CampaignProgress progress;
    bool bestOpportunities = false;
    int32_t selectedLevel = 0;
    bool scoreSaveFailed = false;
    LeaderboardUi leaderboard;
};

enum class CampaignAction : int32_t {
    Difficulty,         // value: the difficulty
    CloseDifficulty,
    Universe,           // value: the universe
    PlayLevel,          // value: the level
    ReplayCleared,
    Leaderboard,
    BackToDifficulty,
    LevelOrder,
    BestOpportunities,
    PreviousPage,
    NextPage,
    BackToHome,
    OpenLevel,          // value: the level
    BackToList,
    ContinueToNext,
    Levels,             // the universe home over the main menu
    MainMenu,
};

struct CampaignButton {
    Rectangle rect;
    std::string text;  // empty for a level row
    bool primary = false;
    bool enabled = true;
    CampaignAction action = CampaignAction::MainMenu;
    int32_t value = 0;
};

// A new turn-based match of the level at the difficulty; `appScreen` goes to the play screen.
Match startLevel(LevelKey key, Difficulty difficulty, AppScreen& appScreen);

void openUniverse(CampaignScreen& screen, Difficulty difficulty, int32_t universe);
// The campaign screen shows: a step is open, or the campaign match on screen has ended for
// the player and its notices have faded (the result panel).
bool campaignScreenShown(const CampaignScreen& screen, const Match& match, AppScreen appScreen);
// The cleared levels in list order: level order, or with bestOpportunities those without a
// best time first, then by gain from highest to lowest, ties in level order.
std::vector<int32_t> levelListOrder(const CampaignScreen& screen, const RecordsService& records);
std::vector<CampaignButton> campaignButtons(const CampaignScreen& screen, const RecordsService& records,
                                            const Match& match, AppScreen appScreen);

// The screen, drawn or answering a press. `records`: the records service the run loop owns,
// whose result lines, level rows and leaderboard the screens show; `match` is the run loop's
// match, which a started level or a return to the main menu replaces, and `appScreen` says
// whether that match or the main menu is under the campaign screen.
void campaignPanel(PanelPass& pass, CampaignScreen& screen, RecordsService& records, Match& match,
                   AppScreen& appScreen);
void clickCampaign(CampaignScreen& screen, RecordsService& records, Match& match, AppScreen& appScreen, Vector2 point);

// Pointer events besides presses: the leaderboard's drags and wheel.
void dragCampaign(CampaignScreen& screen, RecordsService& records, const PointerEvent& event);
// The level list, the level detail or the leaderboard is open: the records they show are wanted.
bool recordsScreensOpen(const CampaignScreen& screen);

// Every frame: once a campaign match has ended for the player the screen follows its
// universe and difficulty, and once per won match the level is marked cleared at the
// match's difficulty and its score handed to the records service. True when it reported now.
bool reportWonLevel(CampaignScreen& screen, RecordsService& records, Match& match);

}  // namespace vandrel
