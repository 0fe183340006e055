/*
 * Shows the leaderboard and answers presses, drags and the wheel on it. RecordsService holds the
 * board and the error text, while LeaderboardUi holds the page, the drag and the count of boards
 * when the page was last placed. leaderboardPanel runs one layout for drawing and for pressing, so
 * both use the same rectangles. New boards are asked for through request, which goes back to the
 * first page. placeBoardPage has to run before the page is used, since another board may have come
 * in.
 */
#include "records/leaderboard_ui.h"

#include <algorithm>
#include <cmath>

#include "campaign/catalogue.h"
#include "ui/caption_log.h"
#include "ui/palette.h"
#include "ui/pager.h"
#include "ui/panel_pass.h"
#include "ui/printf_text.h"
#include "ui/widgets.h"

namespace vandrel {

namespace {

constexpr Rectangle kPanel{136, 46, 688, 454};
constexpr Rectangle kBar{162, 378, 636, 43};
// The height is one page: kBoardRowsPerPage rows of kRowHeight. Drawing and taps both rely on
// this, so the three values change together.
constexpr Rectangle kList{147, 164, 666, 180};
constexpr float kRowHeight = 30;
constexpr float kPageDrag = 25;

bool hasRows(const RecordsService& records) { return records.board && !records.board->rows.empty(); }

Pager boardPager(const RecordsService& records) {
    return {records.board ? int32_t(records.board->rows.size()) : 0, kBoardRowsPerPage};
}

void turnPage(LeaderboardUi& ui, const RecordsService& records, int32_t by) {
    if (!hasRows(records)) return;
    // The clamp keeps a step past either end on a page that exists.
    ui.page = boardPager(records).clamp(ui.page + by);
}

// A new request shows its board from the first page.
void request(LeaderboardUi& ui, RecordsService& records, int32_t universe, int32_t difficulty, bool nearMe) {
    records.requestBoard(universe, difficulty, nearMe);
    ui.page = 0;
    // Treats the boards taken so far as placed, so placeBoardPage waits for boardsTaken to change
    // before it moves the page.
    ui.placedBoard = records.boardsTaken;
}

void rerequest(LeaderboardUi& ui, RecordsService& records, bool nearMe) {
    request(ui, records, records.boardUniverse, records.boardDifficulty, nearMe);
}

// The columns share their x positions with the headings in leaderboardPanel. The name is passed
// apart from the row because the player's bar shows a label in its place.
void drawRow(PanelPass& pass, const BoardRow& row, const std::string& name, float y, Color colour) {
    pass.text(printfText("#%d", row.rank), 170, y, 17, colour, false);
    pass.text(name, 286, y, 17, colour, false);
    pass.text(printfText("%d", row.cleared), 528, y, 17, colour, true);
    pass.text(pointsText(row.points), 637, y, 16, colour, true);
    pass.text(printfText("%lld", (long long)row.ships), 749, y, 16, colour, true);
}

// The rows of the page, and the player's own bar below them; true when the bar takes the press.
bool boardRows(PanelPass& pass, const LeaderboardUi& ui, const RecordsService& records) {
    // The caller must have checked that there is a board.
    const Board& board = *records.board;
    const Pager pager = boardPager(records);
    const int32_t first = pager.firstRow(ui.page), end = pager.endRow(ui.page);
    for (int32_t i = first; i < end; ++i) {
        const BoardRow& row = board.rows[size_t(i)];
        drawRow(pass, row, row.pilotName, 170 + kRowHeight * float(i - first), row.isMe ? palette::accent : palette::text);
    }
    // Places count from 1 over the whole board. With offset 40, 20 rows and page 1, first is 6 and
    // end is 12, which gives places 47 - 52.
    if (!board.rows.empty())
        pass.text(printfText("Places %d - %d of %d", board.offset + first + 1, board.offset + end, board.total), 480, 349,
                  16, palette::dimText, true);
    else
        pass.text("Be the first to clear a level.", 480, 224, 20, palette::dimText, true);
    if (board.myRank == 0) return false;
    const bool pressed = pass.button(kBar, "", false);
    const char* bar = records.nearMe ? "Your rank" : "Your rank / Nearby";
    // The button was given an empty text because drawRow writes over it, so its label is noted
    // separately.
    if (pass.list) noteCaption(bar, kBar, true);
    drawRow(pass, board.me, bar, 389, palette::accent);
    return pressed;
}

}  // namespace

void openLeaderboard(LeaderboardUi& ui, RecordsService& records, int32_t universe, int32_t difficulty) {
    request(ui, records, universe, difficulty, false);
}

void placeBoardPage(LeaderboardUi& ui, const RecordsService& records) {
    if (ui.placedBoard == records.boardsTaken || !records.board) return;
    // Marked before the checks below, so each board is placed once and later paging by the player
    // is not undone.
    ui.placedBoard = records.boardsTaken;
    if (!hasRows(records)) return;
    const std::vector<BoardRow>& rows = records.board->rows;
    if (records.nearMe) {
        const auto mine = std::find_if(rows.begin(), rows.end(), [](const BoardRow& r) { return r.isMe; });
        // Whole division gives the page: a row at index 50 is on page 8, which starts at row 48.
        // When no row is the player's, the page stays as it was.
        if (mine != rows.end()) ui.page = int32_t(mine - rows.begin()) / kBoardRowsPerPage;
    }
    ui.page = boardPager(records).clamp(ui.page);
}

std::vector<LeaderboardButton> leaderboardButtons(const LeaderboardUi& ui, const RecordsService& records) {
    std::vector<LeaderboardButton> buttons;
    const int32_t page = ui.page;
    // With a board but no rank the bar is a disabled hint. With a rank it is an empty button,
    // which the panel skips and boardRows draws. Without a board it offers a retry after an error,
    // and is left out while loading.
    if (records.board) {
        if (records.board->myRank == 0)
            buttons.push_back({kBar, "Your rank: clear a level to qualify", false, LeaderboardAction::Bar});
        else
            buttons.push_back({kBar, "", true, LeaderboardAction::Bar});
    } else if (!records.errorText.empty()) {
        buttons.push_back({kBar, "Try again", true, LeaderboardAction::Bar});
    }
    const Pager pager = boardPager(records);
    const bool more = pager.hasNext(page);
    buttons.push_back({{162, 438, 140, 44}, "Previous", pager.hasPrevious(page), LeaderboardAction::Previous});
    buttons.push_back({{314, 438, 155, 44}, "Top 100", records.nearMe, LeaderboardAction::TopHundred});
    buttons.push_back({{481, 438, 155, 44}, "Back", true, LeaderboardAction::Back});
    buttons.push_back({{648, 438, 150, 44}, "Next", more, LeaderboardAction::Next});
    return buttons;
}

LeaderboardAction leaderboardPanel(PanelPass& pass, LeaderboardUi& ui, RecordsService& records) {
    placeBoardPage(ui, records);
    pass.dim(0.87f);
    pass.panel(kPanel);
    pass.text("Leaderboard", 480, 61, 32, palette::text, true);
    pass.text(printfText("Universe %d  /  %s  /  %s", records.boardUniverse, difficultyName(Difficulty(records.boardDifficulty)),
                         records.nearMe ? "Near you" : "Top 100"),
              480, 105, 19, palette::accent, true);
    pass.text("Rank", 170, 140, 16, palette::dimText, false);
    pass.text("Pilot", 286, 140, 16, palette::dimText, false);
    pass.text("Cleared", 528, 140, 16, palette::dimText, true);
    pass.text("Points", 637, 140, 16, palette::dimText, true);
    pass.text("Ships", 749, 140, 16, palette::dimText, true);
    LeaderboardAction pressed = LeaderboardAction::None;
    for (const LeaderboardButton& b : leaderboardButtons(ui, records)) {
        // The player's bar is drawn with the row over it.
        if (b.action == LeaderboardAction::Bar && records.board && records.board->myRank > 0) continue;
        if (pass.button(b.rect, b.text, false, b.enabled)) pressed = b.action;
    }
    if (records.board) {
        if (boardRows(pass, ui, records)) pressed = LeaderboardAction::Bar;
    } else {
        pass.text(records.errorText.empty() ? std::string("Loading rankings...") : records.errorText, 480, 225, 19,
                  palette::dimText, true);
    }
    // Acted on after the drawing, so a new request or page cannot change what the code above is
    // reading.
    switch (pressed) {
        case LeaderboardAction::TopHundred: rerequest(ui, records, false); break;
        case LeaderboardAction::Bar:
            // An error takes precedence: the bar then asks again for the same view instead of
            // switching to the nearby one.
            if (!records.errorText.empty()) rerequest(ui, records, records.nearMe);
            else if (records.board && records.board->myRank > 0) rerequest(ui, records, true);
            break;
        case LeaderboardAction::Previous: turnPage(ui, records, -1); break;
        case LeaderboardAction::Next: turnPage(ui, records, 1); break;
        case LeaderboardAction::Back:
        case LeaderboardAction::None: break;
    }
    return pressed;
}

LeaderboardAction clickLeaderboard(LeaderboardUi& ui, RecordsService& records, Vector2 point) {
    PanelPass pass = PanelPass::pressing(point);
    return leaderboardPanel(pass, ui, records);
}

void dragLeaderboard(LeaderboardUi& ui, RecordsService& records, const PointerEvent& event) {
    placeBoardPage(ui, records);
    LeaderboardDrag& drag = ui.drag;
    const Vector2 at = event.position;
    switch (event.type) {
        case PointerEventType::Press:
            drag.active = hit(at, kList);
            drag.startY = at.y;
            break;
        case PointerEventType::Release: {
            if (!drag.active) break;
            drag.active = false;
            const float moved = at.y - drag.startY;
            // Upward movement is negative, so a drag from y 300 to 260 moves -40 and shows the
            // next page. A movement of 25 or less counts as a tap.
            if (std::fabs(moved) > kPageDrag) {
                turnPage(ui, records, moved < 0 ? 1 : -1);
                break;
            }
            // A tap that began in the list can end just above it; the last test keeps a negative
            // number out of the unsigned index.
            if (records.nearMe || !records.board || at.y < kList.y) break;
            // On page 1 a tap at y 230 gives 66 / 30, floored to 2, and so index 6 + 2 = 8.
            const size_t index = size_t(boardPager(records).firstRow(ui.page)) +
                                 size_t(std::floor((at.y - kList.y) / kRowHeight));
            // The last page may be short, so the index is checked before the row is read.
            if (index < records.board->rows.size() && records.board->rows[index].isMe) rerequest(ui, records, true);
            break;
        }
        case PointerEventType::Cancel: drag.active = false; break;
        case PointerEventType::Wheel:
            if (hit(at, kList) && event.value != 0) turnPage(ui, records, event.value < 0 ? 1 : -1);
            break;
        default: break;
    }
}

}  // namespace vandrel
