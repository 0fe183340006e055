/*
 * Runs the replays screen from one set of page functions. drawReplays and clickReplays both go
 * through replaysPanel, the first with a pass that draws and the second with a pass that answers a
 * press, so a button's rectangle, label and action stay together. The page field of ReplaysScreen
 * picks the page, and the pages change it as buttons are pressed. Typing reaches the name dialog
 * through typeReplays, while pointer moves, releases and wheel turns reach the player through
 * dragReplays, which continues a drag that playerPage began.
 */
#include "replay/ui/replays_ui.h"

#include <algorithm>
#include <cmath>

#include "ui/caption_log.h"
#include "ui/editing_keys.h"
#include "ui/text_entry.h"
#include "ui/palette.h"
#include "ui/seat_colour.h"
#include "ui/list_widgets.h"
#include "ui/widgets.h"
#include "play/galaxy_draw.h"
#include "replay/replay_texts.h"
#include "storage/data_folder.h"

namespace vandrel {

namespace {

using namespace replays_ui;

// In canvas units. The 923-wide strip gives 461 whole columns, which cover 922 of it.
constexpr float kTimelineColumnWidth = 2;

int32_t entryCount(const ReplaysScreen& screen) { return int32_t(screen.headers.size()); }
bool pagingShown(const ReplaysScreen& screen) { return entryCount(screen) > kEntriesShown; }
bool previousEnabled(const ReplaysScreen& screen) { return screen.listFirst > 0; }
// With 9 entries the pages start at 0, 4 and 8: from 4 the next start is 8 < 9, so there is a next
// page; from 8 it is 12, so there is none.
bool nextEnabled(const ReplaysScreen& screen) { return screen.listFirst + kEntriesShown < entryCount(screen); }

// The tick under canvas x, which may be fractional. The clamp lets a drag run past either end of
// the strip: x at or left of 18 gives firstTick, x at or right of 941 gives lastTick.
double timelineTickAt(const ReplayPlayer& player, float x) {
    const double fraction = std::clamp(double(x - timeline.x) / double(timeline.width), 0.0, 1.0);
    return double(player.firstTick) + fraction * double(player.lastTick - player.firstTick);
}

void nameDialogPage(PanelPass& pass, ReplaysScreen& screen, Match& match, int32_t onlineMatch) {
    pass.text("Name your replay", 480, 129, 32, palette::text, true);
    if (DrawList* list = pass.list) {
        list->rect(nameBox, palette::panel);
        list->rectLines(nameBox, 1, palette::accent);
    }
    pass.fittedText(screen.replayName, nameText, 24, palette::text);
    pass.text(screen.statusText, 480, 282, 17, palette::warning, true);
    // closeReplays has replaced the whole screen by a fresh one, so the page must stop here and
    // not go on to the save button.
    if (pass.button(cancel, "Cancel", false)) {
        closeReplays(screen);
        return;
    }
    // The name is tested here for the button's look and again in saveTypedReplay, because Enter
    // gets there without passing this button.
    if (pass.button(save, "Save replay", true, isValidReplayName(screen.replayName))) saveTypedReplay(screen, match, onlineMatch);
}

void listPage(PanelPass& pass, ReplaysScreen& screen) {
    pass.text("Replays", 480, 40, 34, palette::text, true);
    // Entry k on the page is header listFirst + k; a last page that is not full ends at the break.
    for (int32_t k = 0; k < kEntriesShown; ++k) {
        const int32_t index = screen.listFirst + k;
        if (index >= entryCount(screen)) break;
        const ReplayHeader& header = screen.headers[size_t(index)];
        const Rectangle rect = entry(k);
        // The button is the whole row and has no label of its own; the name, details and "Play"
        // are put over it below.
        if (pass.button(rect, "", false)) {
            screen.player.view.floating = true;  // no bottom bar: the galaxy reaches the canvas bottom
            // A file that does not load keeps the list open with the message under it. The page
            // changes only once the player holds a recording.
            if (!openReplay(screen.player, header)) {
                screen.statusText = kReplayOpenFailed;
                return;
            }
            screen.statusText.clear();
            screen.page = ReplaysPage::Player;
            return;
        }
        if (pass.list) noteCaption(header.name, rect, true);
        pass.fittedText(header.name, {206, rect.y + 3, 500, 30}, 22, palette::text);
        const std::string details = header.subtitle + "   /   " + (header.turnBased ? "Turn-based" : "Real-time") +
                                    "   /   " + (header.victory ? "Victory" : "Defeat");
        pass.text(details, 206, rect.y + 36, 16, palette::dimText);
        pass.text("Play", 740, rect.y + 20, 17, palette::accent, true);
    }
    // An empty list has two meanings: nothing saved yet, which gets this hint, or a folder that
    // could not be read, where statusText already says so and the hint would mislead.
    if (screen.headers.empty() && screen.statusText.empty())
        pass.text("Save a replay when you finish a game.", 480, 240, 21, palette::dimText, true);
    pass.text(screen.statusText, 480, 401, 17, palette::warning, true);
    if (pagingShown(screen)) {
        // listFirst starts at 0 and moves by whole pages, so it stays a multiple of kEntriesShown.
        if (pass.button(previous, "Previous", false, previousEnabled(screen))) screen.listFirst -= kEntriesShown;
        if (pass.button(next, "Next", false, nextEnabled(screen))) screen.listFirst += kEntriesShown;
    }
    if (pass.button(listBack, "Back", false)) closeReplays(screen);
}

// Every seat's share of all ships across the match, stacked from the top in seat order with
// the neutral share last, and the current time marked.
void drawTimeline(DrawList& list, const ReplayPlayer& player) {
    list.rect(timeline, palette::panel);
    noteCaption("Ships timeline", timelineHit, true);
    const int32_t columns = int32_t(timeline.width / kTimelineColumnWidth);
    const auto shares = timelineShares(player.ships, player.firstTick, player.lastTick, columns);
    for (int32_t c = 0; c < columns; ++c) {
        float y = timeline.y;
        const std::vector<float>& column = shares[size_t(c)];
        for (size_t k = 0; k < column.size(); ++k) {
            // Index 0 is the neutral share. With 5 shares, k = 0 to 4 visits seats 1, 2, 3, 4 and
            // then 0, which puts neutral at the bottom.
            const size_t seat = (k + 1) % column.size();
            const float height = column[seat] * timeline.height;
            if (height <= 0) continue;
            list.rect({timeline.x + float(c) * kTimelineColumnWidth, y, kTimelineColumnWidth, height},
                      seatColour(int32_t(seat)));
            y += height;
        }
    }
    // At least 1, so that a recording whose first and last tick are the same does not divide by
    // zero.
    const double span = double(std::max<int64_t>(player.lastTick - player.firstTick, 1));
    const float x = timeline.x + float((player.time - double(player.firstTick)) / span) * timeline.width;
    // Two units wide, centred on the time, and reaching 4 units above and below the strip so that
    // it stands out from the colours.
    list.rect({x - 1, timeline.y - 4, 2, timeline.height + 8}, palette::text);
}

// The galaxy under it is drawn by drawReplays.
void playerPage(PanelPass& pass, ReplaysScreen& screen) {
    ReplayPlayer& player = screen.player;
    pass.fittedText(player.name, playerName, 26, palette::text);
    if (pass.button(stepBackButton, stepBackLabel(player.turnBased), false, canStepBack(player))) stepBack(player);
    if (pass.button(playButton, playLabel(player.playing, player.time, player.lastTick), true)) togglePlaying(player);
    if (pass.button(stepForwardButton, stepForwardLabel(player.turnBased), false, canStepForward(player)))
        stepForward(player);
    if (pass.button(speedButton, speedLabel(player.speed), false)) cycleSpeed(player);
    if (pass.button(playerBack, "Back", false)) {
        // Drops the recording and the rebuilt match, and ends both drags so that none carries over
        // to the next replay opened. The headers and listFirst stay, so the list comes back at the
        // same page. The return keeps the rest of the page from working on the emptied player.
        screen.player = {};
        screen.viewDragging = screen.timelineDragging = false;
        screen.page = ReplaysPage::List;
        return;
    }
    if (DrawList* list = pass.list) drawTimeline(*list, player);
    pass.text(replayCounterText(player.turnBased, player.time, player.lastTick), 20, 77, 18, palette::dimText);
    pass.text(replayTitleText(player.subtitle, player.victory, player.time, player.lastTick), 480, 77, 18, palette::accent,
              true);
    // A press on the strip seeks at once and also starts a drag, so that following moves go on
    // seeking.
    if (pass.pressed(timelineHit)) {
        screen.timelineDragging = true;
        seekReplay(player, timelineTickAt(player, pass.point.x));
    } else if (!pass.isDrawing() && !pass.taken && pass.point.y >= kGalaxyTop) {
        // A press that no control took, at or below kGalaxyTop, starts a pan. The drawing pass has
        // a pointer position too and must not start one. lastPointer is set here so that the first
        // move pans from the press and not from an older position.
        screen.viewDragging = true;
        screen.lastPointer = pass.point;
    }
}

}  // namespace

// The common conditions come first, then online, which is decided by onlineFinished alone and
// ignores the campaign and endedForPlayer flags. A local match must have ended for the player; the
// kind of match then picks one of three heights.
std::optional<Rectangle> endOfMatchButton(const EndOfMatchView& view) {
    if (view.overlayOpen || !view.canResume || !view.playing || view.noticesLeft) return std::nullopt;
    if (view.online) return view.onlineFinished ? std::optional(endOfMatchMiddle) : std::nullopt;
    if (!view.endedForPlayer) return std::nullopt;
    if (view.campaign) return endOfMatchMiddle;
    return view.playAgainHasMap ? endOfMatchHigh : endOfMatchLow;
}

// Only reports the press; opening the dialog or the list is left to the caller.
bool endOfMatchButtonPanel(PanelPass& pass, Rectangle rect, bool replaySaved) {
    return pass.button(rect, replaySaved ? "View replays" : "Save replay", false);
}

// Resets every field, including the recording, the headers and the player, so a caller must not
// rely on anything it read from the screen before.
void closeReplays(ReplaysScreen& screen) { screen = ReplaysScreen{}; }

void openNameDialog(ReplaysScreen& screen, const Match& match, bool online, int32_t onlineMatch) {
    closeReplays(screen);
    screen.page = ReplaysPage::NameDialog;
    screen.replaySubtitle = online ? "Online" : "Custom Game";
    if (match.isCampaign)
        screen.replaySubtitle =
            "Universe " + std::to_string(match.campaignUniverse) + " / Level " + std::to_string(match.campaignLevel);
    // Taken before the difficulty is added: a local campaign match suggests the name "Universe 2 /
    // Level 5", while its subtitle goes on with " / " and the difficulty.
    screen.replayName = screen.replaySubtitle;
    // The suggestion acts like selected text: the first typed character or Backspace replaces or
    // clears all of it.
    screen.replaceOnType = true;
    if (!online) screen.replaySubtitle += std::string(" / ") + difficultyName(match.state.difficulty);
    screen.replayVictory = match.state.gameOver && match.state.winner == 1;
    screen.savedForMatch = onlineMatch;
    // Saving uses this recording and not the running match's, which may be another match by the
    // time the name is confirmed.
    screen.recording = match.recorder;
}

void openReplayList(ReplaysScreen& screen) {
    closeReplays(screen);
    screen.page = ReplaysPage::List;
    // No value means the folder could not be read; a value with no headers means nothing is saved
    // there.
    std::optional<std::vector<ReplayHeader>> headers = listReplays(DataFolder::path("replays"));
    if (headers) screen.headers = std::move(*headers);
    else screen.statusText = kReplayListFailed;
}

void typeReplayCharacter(ReplaysScreen& screen, int codepoint) {
    // Tested before the suggestion is cleared, so a character that cannot be typed does not wipe
    // it.
    if (!printable(codepoint)) return;
    if (screen.replaceOnType) screen.replayName.clear();
    screen.replaceOnType = false;
    typeCharacter(screen.replayName, codepoint, {kMaxReplayNameBytes, printable});
}

void eraseReplayCharacter(ReplaysScreen& screen) {
    std::string& name = screen.replayName;
    if (name.empty()) return;
    if (screen.replaceOnType) name.clear();
    else eraseCharacter(name);
    screen.replaceOnType = false;
}

void saveTypedReplay(ReplaysScreen& screen, Match& match, int32_t onlineMatch) {
    if (!isValidReplayName(screen.replayName)) return;
    if (!saveReplay(screen.recording, DataFolder::path("replays"), screen.replayName, screen.replaySubtitle,
                    screen.replayVictory)) {
        screen.statusText = kReplaySaveFailed;
        return;
    }
    // A dialog opened for a local match has savedForMatch 0 and always marks the match. One opened
    // for online match 7 while match 9 is now running still writes its file but leaves match 9
    // unmarked.
    const bool sameMatch = screen.savedForMatch == 0 || onlineMatch == screen.savedForMatch;
    if (sameMatch) match.replaySaved = true;
    closeReplays(screen);
}

void typeReplays(ReplaysScreen& screen, Match& match, int32_t onlineMatch) {
    // Checked before takeTyping, so that typing is not taken while another page is open.
    if (screen.page != ReplaysPage::NameDialog) return;
    const Typing typing = takeTyping();
    for (const int c : typing.characters) typeReplayCharacter(screen, c);
    for (int erase = typing.keys.erase; erase > 0; --erase) eraseReplayCharacter(screen);
    // Enter comes last, so characters and erases that arrive in the same frame are already in the
    // name that is saved.
    if (typing.keys.enter) saveTypedReplay(screen, match, onlineMatch);
}

void updateReplays(ReplaysScreen& screen, int64_t elapsedMs) {
    if (screen.page == ReplaysPage::Player) updateReplay(screen.player, elapsedMs);
}

bool replaysMoving(const ReplaysScreen& screen) {
    return screen.page == ReplaysPage::Player && (screen.player.playing || !screen.player.display.notices.empty());
}

void replaysPanel(PanelPass& pass, ReplaysScreen& screen, Match& match, int32_t onlineMatch) {
    // The page is read once, so a press that changes it acts on the old page only; the new page
    // first runs in the next pass.
    switch (screen.page) {
    case ReplaysPage::NameDialog: nameDialogPage(pass, screen, match, onlineMatch); break;
    case ReplaysPage::List: listPage(pass, screen); break;
    case ReplaysPage::Player: playerPage(pass, screen); break;
    case ReplaysPage::Closed: break;
    }
}

void drawReplays(ReplaysScreen& screen, Match& match, int32_t onlineMatch, DrawList& list, const PlaySettings& settings,
                 Vector2 pointer) {
    list.clear();
    listStarfield(list, 0, 540);
    // The galaxy goes into the list before the panel, so that the top bar and timeline lie over
    // it.
    if (screen.page == ReplaysPage::Player) {
        ReplayPlayer& player = screen.player;
        buildGalaxyBackground(list, player.view);
        buildGalaxy(list, player.display, PlayView{}, player.view, settings, pointer);
    }
    PanelPass pass = PanelPass::drawing(list, pointer);
    replaysPanel(pass, screen, match, onlineMatch);
}

void clickReplays(ReplaysScreen& screen, Match& match, int32_t onlineMatch, Vector2 point) {
    PanelPass pass = PanelPass::pressing(point);
    replaysPanel(pass, screen, match, onlineMatch);
}

void dragReplays(ReplaysScreen& screen, const PointerEvent& event) {
    if (screen.page != ReplaysPage::Player) return;
    ReplayPlayer& player = screen.player;
    switch (event.type) {
    case PointerEventType::Move:
        // Only x counts once the drag has begun, so the pointer may leave the thin strip and still
        // seek.
        if (screen.timelineDragging) seekReplay(player, timelineTickAt(player, event.position.x));
        // Scale 1 makes this a pure pan from the last position to this one.
        if (screen.viewDragging) player.view.zoomAbout(screen.lastPointer, event.position, 1);
        screen.lastPointer = event.position;
        break;
    case PointerEventType::Release:
    case PointerEventType::Cancel: screen.viewDragging = screen.timelineDragging = false; break;
    case PointerEventType::Wheel:
        // Both points are the pointer, so the galaxy scales about it without panning. A value of 2
        // gives 1.5625 times, and -1 gives 0.8.
        if (event.position.y >= kGalaxyTop)
            player.view.zoomAbout(event.position, event.position, std::pow(1.25f, event.value));
        break;
    default: break;
    }
}

}  // namespace vandrel
