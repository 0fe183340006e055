/*
 * Runs the campaign pages that lie over the menus and the result panel that lies over an ended
 * campaign match. campaignButtons builds the buttons for the current page, and campaignPanel goes
 * through that same list whether the pass draws or answers a press, so what is shown and what can
 * be pressed agree. A pressed button goes to pressCampaignButton, which changes the page, asks the
 * records service for rows, or replaces the run loop's match. The selected universe and difficulty
 * live in CampaignScreen, while the result panel takes its level from the match. reportWonLevel
 * brings the two together and marks the win, and has to run before the result panel counts cleared
 * levels.
 */
#include "campaign/ui/campaign_ui.h"

#include <algorithm>

#include "ui/caption_log.h"
#include "ui/palette.h"
#include "ui/pager.h"
#include "ui/printf_text.h"
#include "ui/panel_pass.h"

namespace vandrel {

namespace {

// Both panels are centred on x 480, the same x that the centred text uses: 215 + 530 / 2 and 158 +
// 644 / 2. Moving a panel sideways means moving its texts and buttons too.
constexpr Rectangle kMenuPanel{215, 76, 530, 422};
constexpr Rectangle kListPanel{158, 44, 644, 458};
// Rows start at y 191 and are 44 apart, so the fifth covers 367 to 407, just above the page text
// at 414. A sixth row would run into that text and the buttons at 438.
constexpr int32_t kRowsPerPage = 5;

// The level comes from the match and not from the screen, since the player can look at another
// universe while the match waits.
LevelKey playedKey(const Match& match) { return {match.campaignUniverse, match.campaignLevel}; }

// Player 1 is the local player here. gameOver is needed as well, so a match that is still running
// does not count as won whatever winner holds.
bool localWon(const Match& match) { return match.state.gameOver && match.state.winner == 1; }

// The result panel and the first pages sit on the menu panel; the level pages on their own.
bool menuPanelPage(CampaignPage page) {
    return page == CampaignPage::None || page == CampaignPage::Difficulty || page == CampaignPage::UniverseHome;
}

// The result panel is up: no page open over a finished campaign match.
bool resultShown(const CampaignScreen& screen, const Match& match, AppScreen appScreen) {
    // localDefeated is enough without gameOver: the panel comes up for a player who is out even if
    // the match has not ended. Pending notices hold it back until the list is empty.
    return screen.page == CampaignPage::None && match.isCampaign && appScreen == AppScreen::Playing &&
           (match.state.gameOver || match.state.localDefeated) && match.notices.empty();
}

// The count is read at the screen's difficulty but for the match's universe. It includes the level
// just won only after reportWonLevel has matched the difficulty and called markCleared.
bool universeComplete(const CampaignScreen& screen, const Match& match) {
    return localWon(match) &&
           screen.progress.clearedCount(screen.difficulty, match.campaignUniverse) == levelCount(match.campaignUniverse);
}

// Rows are indexed by level number, so index 0 is not a level and is refused along with numbers
// past the end. The pointer leads into the service's vector and must not be kept once the rows may
// change.
const LevelRow* recordRow(const RecordsService& records, int32_t level) {
    const std::vector<LevelRow>& rows = records.levelRows;
    return level > 0 && size_t(level) < rows.size() ? &rows[size_t(level)] : nullptr;
}

// The public rows of the universe on screen are wanted and not there (yet).
bool rowsLoading(const RecordsService& records) {
    // An error text ends the wait: with rows missing and an error set, the pages fall back to what
    // they have and no longer say that they are loading.
    return !records.rowsLoaded && records.errorText.empty();
}

// Gives 0 both when there is no row and when the row holds no time; callers test for more than 0
// before they show a time.
int64_t bestTurnsOf(const CampaignScreen& screen, const RecordsService& records, int32_t level) {
    const LevelRow* row = recordRow(records, level);
    return row ? row->bestTurns : 0;
}

// Gives 0 without a row; the value is handed on to replayTarget and gain as their last argument.
int64_t serverTargetOf(const CampaignScreen& screen, const RecordsService& records, int32_t level) {
    const LevelRow* row = recordRow(records, level);
    return row ? row->target : 0;
}

// The level is taken in screen.universe, so a caller coming from the result panel must set that to
// the match's universe first. Closing the page uncovers the new match.
void beginLevel(CampaignScreen& screen, Match& match, AppScreen& appScreen, int32_t level) {
    match = startLevel({screen.universe, level}, screen.difficulty, appScreen);
    screen.page = CampaignPage::None;
}

// Back to the main menu over a fresh background match.
void leaveToMainMenu(Match& match, AppScreen& appScreen) {
    // The old match is gone after this line, so anything still needed from it has to be read
    // before the call. screen.page is left alone, which lets the Levels button keep the universe
    // home open over the main menu.
    match = makeBackgroundMatch();
    appScreen = AppScreen::MainMenu;
    match.canResume = false;
}

// value is the action's argument, a difficulty, universe or level number, and stays 0 for actions
// that take none.
void addButton(std::vector<CampaignButton>& out, Rectangle rect, std::string text, bool primary, CampaignAction action,
               int32_t value = 0, bool enabled = true) {
    out.push_back({rect, std::move(text), primary, enabled, action, value});
}

void difficultyButtons(const CampaignScreen& screen, std::vector<CampaignButton>& out) {
    // The index is both the Difficulty value and the slot on screen: the tops are at 164, 232, 300
    // and 368, and the last button ends at 418, above Back at 445.
    for (int32_t i = 0; i < 4; ++i)
        addButton(out, {315, 164 + 68.0f * float(i), 330, 50}, difficultyName(Difficulty(i)),
                  Difficulty(i) == screen.difficulty, CampaignAction::Difficulty, i);
    addButton(out, {390, 445, 180, 44}, "Back", false, CampaignAction::CloseDifficulty);
}

void homeButtons(const CampaignScreen& screen, std::vector<CampaignButton>& out) {
    const Difficulty d = screen.difficulty;
    const int32_t u = screen.universe;
    // Universes count from 1, so the tab number is the button's value and tab - 1 its place:
    // universe 2 starts at x 235 + 124 = 359, which leaves a gap of 6 after the first tab.
    for (int32_t tab = 1; tab <= kUniverseCount; ++tab)
        addButton(out, {235 + 124.0f * float(tab - 1), 146, 118, 46}, printfText("Universe %d", tab), tab == u,
                  CampaignAction::Universe, tab);
    const int32_t next = screen.progress.nextLevel(d, u);
    const int32_t cleared = screen.progress.clearedCount(d, u);
    // The label changes to Replay once the cleared count reaches the level count; the action and
    // the level from nextLevel are the same in both cases.
    addButton(out, {310, 302, 340, 50}, printfText(cleared == levelCount(u) ? "Replay level %d" : "Play level %d", next), true,
              CampaignAction::PlayLevel, next);
    // The list page shows cleared levels, so its button is left out while there are none, and
    // Leaderboard moves to the middle of the panel.
    if (cleared > 0) {
        addButton(out, {248, 362, 254, 44}, "Replay cleared levels", false, CampaignAction::ReplayCleared);
        addButton(out, {514, 362, 198, 44}, "Leaderboard", false, CampaignAction::Leaderboard);
    } else {
        addButton(out, {380, 362, 198, 44}, "Leaderboard", false, CampaignAction::Leaderboard);
    }
    const int32_t uncleared = screen.progress.firstUncleared(d, u);
    // Offers a level that was passed over. If level 3 is the first uncleared one and nextLevel
    // gives 6, this button leads to 3; when both are the same level the main button already covers
    // it, and 0 means that there is none.
    if (uncleared != 0 && uncleared != next)
        addButton(out, {330, 412, 300, 30}, printfText("Revisit uncleared level %d", uncleared), false,
                  CampaignAction::PlayLevel, uncleared);
    addButton(out, {390, 445, 180, 44}, "Back", false, CampaignAction::BackToDifficulty);
}

void listButtons(const CampaignScreen& screen, const RecordsService& records, std::vector<CampaignButton>& out) {
    addButton(out, {196, 112, 259, 42}, "Level order", !screen.bestOpportunities, CampaignAction::LevelOrder);
    addButton(out, {465, 112, 299, 42}, "Best opportunities", screen.bestOpportunities, CampaignAction::BestOpportunities);
    const std::vector<int32_t> levels = levelListOrder(screen, records);
    const Pager pager{int32_t(levels.size()), kRowsPerPage};
    // first is an index into the ordered levels, not a level number. With 12 levels and first at
    // 10 the loop below stops after two rows.
    const int32_t first = pager.firstRow(std::max(0, screen.listPage));
    // Row buttons have no text because drawListRows writes the columns over them. The level number
    // in value links the row to its record and to the OpenLevel press.
    for (int32_t k = 0; k < kRowsPerPage && first + k < pager.rows; ++k)
        addButton(out, {195, 191 + 44.0f * float(k), 570, 40}, "", false, CampaignAction::OpenLevel,
                  levels[size_t(first + k)]);
    // The enabled flags of these two buttons are the range check for listPage; the press itself
    // just adds or subtracts one.
    addButton(out, {196, 438, 150, 46}, "Previous", false, CampaignAction::PreviousPage, 0,
              pager.hasPrevious(screen.listPage));
    addButton(out, {614, 438, 150, 46}, "Next", false, CampaignAction::NextPage, 0, pager.hasNext(screen.listPage));
    addButton(out, {389, 438, 182, 46}, "Back", false, CampaignAction::BackToHome);
}

void detailButtons(const CampaignScreen& screen, std::vector<CampaignButton>& out) {
    addButton(out, {345, 367, 270, 49}, printfText("Play level %d", screen.selectedLevel), true, CampaignAction::PlayLevel,
              screen.selectedLevel);
    addButton(out, {389, 438, 182, 46}, "Back", false, CampaignAction::BackToList);
}

void resultButtons(const CampaignScreen& screen, const Match& match, std::vector<CampaignButton>& out) {
    const bool won = localWon(match);
    const LevelKey key = playedKey(match);
    // A complete universe has no further level to offer, so this case returns before the Play
    // level, Retry and Levels buttons are added.
    if (universeComplete(screen, match)) {
        addButton(out, {265, 385, 208, 48}, "Choose a level", true, CampaignAction::Levels);
        addButton(out, {487, 385, 208, 48}, "Main menu", false, CampaignAction::MainMenu);
        return;
    }
    if (won) {
        // The next level is asked of the progress and is not simply the played level plus one, so
        // after replaying an early level the button leads to wherever nextLevel points.
        const int32_t next = screen.progress.nextLevel(screen.difficulty, key.universe);
        addButton(out, {265, 385, 208, 48}, printfText("Play level %d", next), true, CampaignAction::PlayLevel, next);
    } else {
        addButton(out, {265, 385, 208, 48}, "Retry", true, CampaignAction::PlayLevel, key.level);
    }
    addButton(out, {487, 385, 208, 48}, "Levels", false, CampaignAction::Levels);
    // A lost level can be passed over, except for the last one in its universe, where key.level +
    // 1 would not exist. After a win the Play level button already leads on.
    if (!won && key.level < levelCount(key.universe))
        addButton(out, {305, 443, 350, 42}, "Continue to next level", false, CampaignAction::ContinueToNext);
}

void drawHeader(PanelPass& pass, const CampaignScreen& screen) {
    pass.panel(kListPanel);
    pass.text(printfText("Universe %d  /  %s", screen.universe, difficultyName(screen.difficulty)), 480, 65, 26, palette::text,
          true);
}

// Works from the buttons of this same pass, so each text row sits on the button that opens its
// level, and the ordering and paging are not worked out again for the rows.
void drawListRows(PanelPass& pass, const CampaignScreen& screen, const RecordsService& records, const std::vector<CampaignButton>& buttons) {
    pass.text("Level", 253, 164, 16, palette::dimText, true);
    pass.text("Your best", 378, 164, 16, palette::dimText, true);
    pass.text("Replay target", 536, 164, 16, palette::dimText, true);
    pass.text("Gain", 691, 164, 16, palette::dimText, true);
    for (const CampaignButton& b : buttons) {
        if (b.action != CampaignAction::OpenLevel) continue;
        const float y = b.rect.y;
        const LevelKey key{screen.universe, b.value};
        // The row button carries no text of its own, so its name is noted here, and just when the
        // pass has a draw list to fill.
        if (pass.list) noteCaption(printfText("Level %d", b.value), b.rect, true);
        pass.text(printfText("%d", b.value), 253, y + 10, 18, palette::text, true);
        const int64_t best = bestTurnsOf(screen, records, b.value);
        if (best > 0) {
            // A target of 0 means that there is nothing to aim for, and both the target and the
            // gain column then show a dash. gain gets the same best and server target as
            // replayTarget, which keeps the two columns in step.
            const int64_t target = replayTarget(key, best, serverTargetOf(screen, records, b.value));
            pass.text(printfText("%lld turns", (long long)best), 378, y + 10, 17, palette::text, true);
            pass.text(target == 0 ? std::string("-") : printfText("%lld turns", (long long)target), 536, y + 10, 17,
                  palette::text, true);
            pass.text(target == 0 ? std::string("-") : "+" + pointsText(gain(key, best, serverTargetOf(screen, records, b.value))),
                  691, y + 10, 17, palette::accent, true);
        } else {
            // A level can be cleared without a best time. One text across the columns then stands
            // in for the time, target and gain.
            pass.text("Cleared  /  Replay to set a time", 527, y + 10, 17, palette::dimText, true);
        }
    }
    const int32_t entries = int32_t(levelListOrder(screen, records).size());
    // True when the rows did not load and an error says why, since rowsLoading covers the case
    // without an error. The note takes the place of the page text.
    const bool deviceOnly = !records.rowsLoaded && !rowsLoading(records);
    pass.text(deviceOnly ? std::string("Showing device records")
                     : Pager{entries, kRowsPerPage}.text(screen.listPage),
          480, 414, 15, palette::dimText, true);
}

void drawDetail(PanelPass& pass, const CampaignScreen& screen, const RecordsService& records) {
    const LevelKey key{screen.universe, screen.selectedLevel};
    pass.text(printfText("Level %d", screen.selectedLevel), 480, 108, 30, palette::text, true);
    const LevelRow* row = recordRow(records, screen.selectedLevel);
    if (row && row->bestTurns > 0)
        pass.text(printfText("Your best   %lld turns  /  %lld ships", (long long)row->bestTurns, (long long)row->bestShips), 480,
              157, 22, palette::accent, true);
    else
        pass.text("Cleared  /  Replay to set a time", 480, 157, 20, palette::accent, true);
    // The public record and the player's own best are tested apart, because a row may have one
    // without the other.
    if (row && row->recordTurns > 0) {
        std::string holder = "Level record   " + row->holder;
        // The named holder is not counted again: with three holders the line ends in +2.
        if (row->holders > 1) holder += " +" + std::to_string(row->holders - 1);
        if (row->youHold) holder += " (you hold this record)";
        pass.text(holder, 480, 207, 19, palette::text, true);
        pass.text(printfText("%lld turns  /  %lld ships", (long long)row->recordTurns, (long long)row->recordShips), 480, 235,
              18, palette::dimText, true);
    } else {
        // Three cases without a record: loaded rows mean that nobody holds it, missing rows
        // without an error mean that it is still on its way, and missing rows with an error mean
        // that it cannot be shown.
        const char* state = records.rowsLoaded    ? "Open level record"
                            : rowsLoading(records)     ? "Loading level record..."
                                                         : "Public record unavailable";
        pass.text(state, 480, 220, 19, palette::dimText, true);
    }
    // Without a row both values are 0 and still go to replayTarget, which decides whether there is
    // a target to show.
    const int64_t best = row ? row->bestTurns : 0;
    const int64_t server = row ? row->target : 0;
    const int64_t target = replayTarget(key, best, server);
    if (target != 0)
        pass.text(printfText("Finish in %lld turns for +%s points", (long long)target, pointsText(gain(key, best, server)).c_str()),
              480, 288, 21, palette::accent, true);
    pass.text(printfText("Reference time   %d turns", referenceTurns(key)), 480, 324, 17, palette::dimText, true);
}

void drawResult(PanelPass& pass, const CampaignScreen& screen, const RecordsService& records, const Match& match) {
    const LevelKey key = playedKey(match);
    const bool won = localWon(match);
    pass.text(printfText("Universe %d  /  Level %d  /  %s", key.universe, key.level, difficultyName(match.state.difficulty)), 480,
          159, 22, palette::dimText, true);
    // A complete universe is also a won level, so this test has to come before the plain win or
    // its title would not appear.
    if (universeComplete(screen, match))
        pass.text("Universe complete!", 480, 208, 38, palette::accent, true);
    else if (won)
        pass.text("Level cleared!", 480, 208, 38, palette::accent, true);
    else
        pass.text("Defeat", 480, 208, 38, palette::text, true);
    if (won) {
        pass.text(records.resultLine, 480, 251, 19, palette::text, true);
        pass.text(records.recordLine, 480, 276, 18, palette::accent, true);
    }
    // scoreSaveFailed keeps the outcome of the last reported win, so it counts here just for a won
    // match; otherwise a defeat could show the warning of an earlier level. A failed campaign save
    // shows after either result.
    if (screen.progress.campaignSaveFailed || (won && screen.scoreSaveFailed))
        pass.text("Could not save campaign data on this device.", 480, 295, 15, palette::warning, true);
}

}  // namespace

// Builds the match from the level's state and ties it to its universe and level. Those two fields
// are what the result panel, Retry and reportWonLevel later go by, not the screen's selection.
Match startLevel(LevelKey key, Difficulty difficulty, AppScreen& appScreen) {
    Match match(levelState(key, difficulty));
    match.isCampaign = true;
    match.campaignUniverse = key.universe;
    match.campaignLevel = key.level;
    appScreen = AppScreen::Playing;
    match.canResume = true;
    return match;
}

// The progress has to be loaded before the summary, which is written for the level that nextLevel
// gives. The summary is kept as text, so it is renewed here and not while drawing.
void openUniverse(CampaignScreen& screen, Difficulty difficulty, int32_t universe) {
    screen.difficulty = difficulty;
    screen.universe = universe;
    screen.progress.load(difficulty, universe);
    screen.summaryLine = universeSummary(universe, screen.progress.nextLevel(difficulty, universe));
    screen.page = CampaignPage::UniverseHome;
}

bool campaignScreenShown(const CampaignScreen& screen, const Match& match, AppScreen appScreen) {
    return screen.page != CampaignPage::None || resultShown(screen, match, appScreen);
}

std::vector<int32_t> levelListOrder(const CampaignScreen& screen, const RecordsService& records) {
    std::vector<int32_t> levels;
    // The slot has one flag per level number, with index 0 unused, which is why the loop starts at
    // 1.
    const ProgressSlot& slot = screen.progress.slot(screen.difficulty, screen.universe);
    for (int32_t level = 1; size_t(level) < slot.cleared.size(); ++level)
        if (slot.cleared[size_t(level)]) levels.push_back(level);
    if (!screen.bestOpportunities) return levels;
    const auto worth = [&](int32_t level) {
        return gain({screen.universe, level}, bestTurnsOf(screen, records, level), serverTargetOf(screen, records, level));
    };
    // Levels without a time have no gain to compare, so two of them count as equal and the stable
    // sort leaves them in level order. If levels 1 and 3 have gains of 40 and 90 and levels 2 and
    // 4 have no time, the order is 2, 4, 3, 1.
    std::stable_sort(levels.begin(), levels.end(), [&](int32_t a, int32_t b) {
        const bool aBest = bestTurnsOf(screen, records, a) > 0, bBest = bestTurnsOf(screen, records, b) > 0;
        if (aBest != bBest) return !aBest;
        return aBest && worth(a) > worth(b);
    });
    return levels;
}

std::vector<CampaignButton> campaignButtons(const CampaignScreen& screen, const RecordsService& records,
                                            const Match& match, AppScreen appScreen) {
    // The list is a fresh copy of the page's layout, so a press may change the screen or the match
    // without changing the list being walked.
    std::vector<CampaignButton> buttons;
    switch (screen.page) {
        case CampaignPage::None:
            if (resultShown(screen, match, appScreen)) resultButtons(screen, match, buttons);
            break;
        case CampaignPage::Difficulty: difficultyButtons(screen, buttons); break;
        case CampaignPage::UniverseHome: homeButtons(screen, buttons); break;
        case CampaignPage::LevelList: listButtons(screen, records, buttons); break;
        case CampaignPage::LevelDetail: detailButtons(screen, buttons); break;
        case CampaignPage::Leaderboard: break;  // the leaderboard's own rectangles
    }
    return buttons;
}

namespace {

// What a pressed button does.
void pressCampaignButton(CampaignScreen& screen, RecordsService& records, Match& match, AppScreen& appScreen,
                         const CampaignButton& pressed) {
    const int32_t value = pressed.value;
    switch (pressed.action) {
        case CampaignAction::Difficulty: openUniverse(screen, Difficulty(value), screen.universe); break;
        case CampaignAction::CloseDifficulty: screen.page = CampaignPage::None; break;
        case CampaignAction::Universe: openUniverse(screen, screen.difficulty, value); break;
        case CampaignAction::PlayLevel:
            // Page None means that the press came from the result panel, where the value is a
            // level of the match's universe. On the other pages the screen's own universe is the
            // right one.
            if (screen.page == CampaignPage::None) screen.universe = match.campaignUniverse;
            beginLevel(screen, match, appScreen, value);
            break;
        case CampaignAction::ReplayCleared:
            // The list starts from its first page, since the page left from an earlier visit may
            // not exist for this universe or difficulty. The detail page reads the rows requested
            // here and sends no request of its own.
            screen.listPage = 0;
            screen.page = CampaignPage::LevelList;
            records.requestLevelRows(screen.universe, int32_t(screen.difficulty));
            break;
        case CampaignAction::Leaderboard:
            screen.page = CampaignPage::Leaderboard;
            openLeaderboard(screen.leaderboard, records, screen.universe, int32_t(screen.difficulty));
            break;
        case CampaignAction::BackToDifficulty: screen.page = CampaignPage::Difficulty; break;
        case CampaignAction::LevelOrder:
            screen.bestOpportunities = false;
            // The same page number would hold other levels after a change of order, so the list
            // goes back to its start.
            screen.listPage = 0;
            break;
        case CampaignAction::BestOpportunities:
            screen.bestOpportunities = true;
            screen.listPage = 0;
            break;
        case CampaignAction::PreviousPage: --screen.listPage; break;
        case CampaignAction::NextPage: ++screen.listPage; break;
        case CampaignAction::BackToHome: screen.page = CampaignPage::UniverseHome; break;
        case CampaignAction::OpenLevel:
            screen.selectedLevel = value;
            screen.page = CampaignPage::LevelDetail;
            break;
        case CampaignAction::BackToList: screen.page = CampaignPage::LevelList; break;
        case CampaignAction::ContinueToNext: {
            // The key is copied first because beginLevel replaces the match it comes from. If
            // markSkipped returns false no level starts and the result panel stays up.
            const LevelKey key = playedKey(match);
            screen.universe = key.universe;
            if (screen.progress.markSkipped(key, screen.difficulty))
                beginLevel(screen, match, appScreen, key.level + 1);
            break;
        }
        case CampaignAction::Levels:
            // This has to come before leaveToMainMenu, which replaces the match that
            // campaignUniverse is read from. The page is also tested before openUniverse sets it
            // to the universe home.
            openUniverse(screen, screen.difficulty, screen.page == CampaignPage::None ? match.campaignUniverse : screen.universe);
            leaveToMainMenu(match, appScreen);
            break;
        case CampaignAction::MainMenu: leaveToMainMenu(match, appScreen); break;
    }
}

}  // namespace

void campaignPanel(PanelPass& pass, CampaignScreen& screen, RecordsService& records, Match& match,
                   AppScreen& appScreen) {
    if (!campaignScreenShown(screen, match, appScreen)) return;
    // The leaderboard has its own layout and pointer handling. A press that is not Back is handed
    // on as a Press event, so that the drag events coming through dragCampaign have a starting
    // point.
    if (screen.page == CampaignPage::Leaderboard) {
        const LeaderboardAction action = leaderboardPanel(pass, screen.leaderboard, records);
        if (pass.isDrawing()) return;
        if (action == LeaderboardAction::Back) screen.page = CampaignPage::UniverseHome;
        else dragLeaderboard(screen.leaderboard, records, {PointerEventType::Press, pass.point, 0});
        return;
    }
    pass.dim(0.87f);
    if (menuPanelPage(screen.page)) pass.panel(kMenuPanel);
    // Built once for the whole pass, so the loop below and drawListRows work from the same rows.
    const std::vector<CampaignButton> buttons = campaignButtons(screen, records, match, appScreen);
    switch (screen.page) {
        case CampaignPage::None: drawResult(pass, screen, records, match); break;
        case CampaignPage::Difficulty: pass.text("Campaign difficulty", 480, 96, 34, palette::text, true); break;
        case CampaignPage::UniverseHome:
            pass.text(printfText("Campaign (%s)", difficultyName(screen.difficulty)), 480, 92, 36, palette::text, true);
            pass.text(universeSubtitle(screen.universe), 480, 206, 25, palette::text, true);
            pass.text(screen.summaryLine, 480, 240, 17, palette::dimText, true);
            pass.text(printfText("%d of %d cleared", screen.progress.clearedCount(screen.difficulty, screen.universe),
                                 levelCount(screen.universe)),
                      480, 271, 19, palette::accent, true);
            break;
        case CampaignPage::LevelList: drawHeader(pass, screen); break;
        case CampaignPage::LevelDetail:
            drawHeader(pass, screen);
            drawDetail(pass, screen, records);
            break;
        case CampaignPage::Leaderboard: break;
    }
    for (const CampaignButton& b : buttons) {
        // The pass ends at the first pressed button. Its action may have changed the page or
        // replaced the match, and the remaining buttons belong to the old page.
        if (pass.button(b.rect, b.text, b.primary, b.enabled)) {
            pressCampaignButton(screen, records, match, appScreen, b);
            return;
        }
    }
    // Comes after the button loop so that the columns lie on top of the row buttons and are not
    // covered by them.
    if (screen.page == CampaignPage::LevelList) drawListRows(pass, screen, records, buttons);
}

// A press runs the same panel code as drawing, with a pass that carries the point, so there is no
// second layout to keep in step.
void clickCampaign(CampaignScreen& screen, RecordsService& records, Match& match, AppScreen& appScreen, Vector2 point) {
    PanelPass pass = PanelPass::pressing(point);
    campaignPanel(pass, screen, records, match, appScreen);
}

bool reportWonLevel(CampaignScreen& screen, RecordsService& records, Match& match) {
    if (!match.isCampaign || match.serverDriven()) return false;
    // The result panel speaks of the match's own universe and difficulty, even when the
    // player looked at another one while the match waited.
    const bool ended = match.state.gameOver || match.state.localDefeated;
    // Progress is loaded again just when the selection differs, not on every frame. This comes
    // before the win test below, so a lost match also brings the screen back to its own universe.
    if (ended && (screen.difficulty != match.state.difficulty || screen.universe != match.campaignUniverse)) {
        screen.difficulty = match.state.difficulty;
        screen.universe = match.campaignUniverse;
        screen.progress.load(screen.difficulty, screen.universe);
    }
    // The flag on the match makes this a single report, although the function is called every
    // frame while the result panel is up.
    if (match.campaignReported || !localWon(match)) return false;
    screen.progress.markCleared(playedKey(match), match.state.difficulty);
    // A failed save is kept for the result panel's warning. campaignReported is set whatever the
    // outcome, so the same win is not handed over twice.
    screen.scoreSaveFailed = !records.recordResult(scoreOfWonMatch(match.state, playedKey(match)));
    match.campaignReported = true;
    return true;
}

void dragCampaign(CampaignScreen& screen, RecordsService& records, const PointerEvent& event) {
    // Presses are left out because campaignPanel already passes them to dragLeaderboard, and they
    // would otherwise arrive twice.
    if (screen.page == CampaignPage::Leaderboard && event.type != PointerEventType::Press)
        dragLeaderboard(screen.leaderboard, records, event);
}

bool recordsScreensOpen(const CampaignScreen& screen) { 
    return screen.page == CampaignPage::LevelList || screen.page == CampaignPage::LevelDetail ||
           screen.page == CampaignPage::Leaderboard;
 }

}  // namespace vandrel
