#include "replay/ui/replays_ui.h"

#include <algorithm>
#include <cmath>

#include "ui/caption_log.h"
#include "ui/editing_keys.h"
#include "ui/palette.h"
#include "ui/seat_colour.h"
#include "ui/widgets.h"
#include "play/galaxy_draw.h"
#include "replay/replay_texts.h"
#include "storage/data_folder.h"

namespace vandrel {

namespace {

using namespace replays_ui;

constexpr float kTimelineColumnWidth = 2;

void appendUtf8(std::string& out, int codepoint) {
    const uint32_t c = uint32_t(codepoint);
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

int32_t entryCount(const ReplaysScreen& screen) { return int32_t(screen.headers.size()); }
bool pagingShown(const ReplaysScreen& screen) { return entryCount(screen) > kEntriesShown; }
bool previousEnabled(const ReplaysScreen& screen) { return screen.listFirst > 0; }
bool nextEnabled(const ReplaysScreen& screen) { return screen.listFirst + kEntriesShown < entryCount(screen); }

double timelineTickAt(const ReplayPlayer& player, float x) {
    const double fraction = std::clamp(double(x - timeline.x) / double(timeline.width), 0.0, 1.0);
    return double(player.firstTick) + fraction * double(player.lastTick - player.firstTick);
}

void drawNameDialog(const ReplaysScreen& screen, Vector2 pointer) {
    label("Name your replay", 480, 129, 32, palette::text, true);
    DrawRectangleRec(nameBox, palette::panel);
    DrawRectangleLinesEx(nameBox, 1, palette::accent);
    fittedText(screen.replayName, nameText, 24, palette::text, false);
    label(screen.statusText, 480, 282, 17, palette::warning, true);
    button(cancel, "Cancel", false, pointer, true);
    button(save, "Save replay", true, pointer, isValidReplayName(screen.replayName));
}

void drawList(const ReplaysScreen& screen, Vector2 pointer) {
    label("Replays", 480, 40, 34, palette::text, true);
    for (int32_t k = 0; k < kEntriesShown; ++k) {
        const int32_t index = screen.listFirst + k;
        if (index >= entryCount(screen)) break;
        const ReplayHeader& header = screen.headers[size_t(index)];
        const Rectangle rect = entry(k);
        button(rect, "", false, pointer, true);
        noteCaption(header.name, rect, true);
        fittedText(header.name, {206, rect.y + 3, 500, 30}, 22, palette::text, false);
        const std::string details = header.subtitle + "   /   " + (header.turnBased ? "Turn-based" : "Real-time") +
                                    "   /   " + (header.victory ? "Victory" : "Defeat");
        label(details, 206, rect.y + 36, 16, palette::dimText, false);
        label("Play", 740, rect.y + 20, 17, palette::accent, true);
    }
    if (screen.headers.empty() && screen.statusText.empty())
        label("Save a replay when you finish a game.", 480, 240, 21, palette::dimText, true);
    label(screen.statusText, 480, 401, 17, palette::warning, true);
    if (pagingShown(screen)) {
        button(previous, "Previous", false, pointer, previousEnabled(screen));
        button(next, "Next", false, pointer, nextEnabled(screen));
    }
    button(listBack, "Back", false, pointer, true);
}

// Every seat's share of all ships across the match, stacked from the top in seat order with
// the neutral share last, and the current time marked.
void drawTimeline(const ReplayPlayer& player) {
    DrawRectangleRec(timeline, palette::panel);
    noteCaption("Ships timeline", timelineHit, true);
    const int32_t columns = int32_t(timeline.width / kTimelineColumnWidth);
    const auto shares = timelineShares(player.ships, player.firstTick, player.lastTick, columns);
    for (int32_t c = 0; c < columns; ++c) {
        float y = timeline.y;
        const std::vector<float>& column = shares[size_t(c)];
        for (size_t k = 0; k < column.size(); ++k) {
            const size_t seat = (k + 1) % column.size();
            const float height = column[seat] * timeline.height;
            if (height <= 0) continue;
            DrawRectangleRec({timeline.x + float(c) * kTimelineColumnWidth, y, kTimelineColumnWidth, height},
                             seatColour(int32_t(seat)));
            y += height;
        }
    }
    const double span = double(std::max<int64_t>(player.lastTick - player.firstTick, 1));
    const float x = timeline.x + float((player.time - double(player.firstTick)) / span) * timeline.width;
    DrawRectangleRec({x - 1, timeline.y - 4, 2, timeline.height + 8}, palette::text);
}

void drawPlayer(ReplaysScreen& screen, DrawList& list, const Letterbox& letterbox, const PlaySettings& settings,
                Vector2 pointer) {
    ReplayPlayer& player = screen.player;
    drawGalaxyBackground(player.view);
    list.clear();
    buildGalaxy(list, player.display, player.view, settings, pointer);
    submitDrawList(list, letterbox);
    fittedText(player.name, playerName, 26, palette::text, false);
    button(stepBackButton, stepBackLabel(player.turnBased), false, pointer, canStepBack(player));
    button(playButton, playLabel(player.playing, player.time, player.lastTick), true, pointer, true);
    button(stepForwardButton, stepForwardLabel(player.turnBased), false, pointer, canStepForward(player));
    button(speedButton, speedLabel(player.speed), false, pointer, true);
    button(playerBack, "Back", false, pointer, true);
    drawTimeline(player);
    label(replayCounterText(player.turnBased, player.time, player.lastTick), 20, 77, 18, palette::dimText, false);
    label(replayTitleText(player.subtitle, player.victory, player.time, player.lastTick), 480, 77, 18,
          palette::accent, true);
}

void clickNameDialog(ReplaysScreen& screen, Match& match, int32_t onlineMatch, Vector2 point) {
    if (hit(point, cancel)) closeReplays(screen);
    else if (hit(point, save)) saveTypedReplay(screen, match, onlineMatch);
}

void clickList(ReplaysScreen& screen, Vector2 point) {
    if (hit(point, listBack)) {
        closeReplays(screen);
        return;
    }
    if (pagingShown(screen)) {
        if (hit(point, previous)) {
            if (screen.listFirst > 3) screen.listFirst -= kEntriesShown;
            return;
        }
        if (hit(point, next)) {
            if (nextEnabled(screen)) screen.listFirst += kEntriesShown;
            return;
        }
    }
    for (int32_t k = 0; k < kEntriesShown; ++k) {
        const int32_t index = screen.listFirst + k;
        if (index >= entryCount(screen) || !hit(point, entry(k))) continue;
        screen.player.view.floating = true;  // no bottom bar: the galaxy reaches the canvas bottom
        if (!openReplay(screen.player, screen.headers[size_t(index)])) {
            screen.statusText = kReplayOpenFailed;
            return;
        }
        screen.statusText.clear();
        screen.page = ReplaysPage::Player;
        return;
    }
}

void clickPlayer(ReplaysScreen& screen, Vector2 point) {
    ReplayPlayer& player = screen.player;
    if (hit(point, playerBack)) {
        screen.player = {};
        screen.viewDragging = screen.timelineDragging = false;
        screen.page = ReplaysPage::List;
    } else if (hit(point, stepBackButton)) {
        if (canStepBack(player)) stepBack(player);
    } else if (hit(point, playButton)) {
        togglePlaying(player);
    } else if (hit(point, stepForwardButton)) {
        if (canStepForward(player)) stepForward(player);
    } else if (hit(point, speedButton)) {
        cycleSpeed(player);
    } else if (hit(point, timelineHit)) {
        screen.timelineDragging = true;
        seekReplay(player, timelineTickAt(player, point.x));
    } else if (point.y >= kGalaxyTop) {
        screen.viewDragging = true;
        screen.lastPointer = point;
    }
}

}  // namespace

std::optional<Rectangle> endOfMatchButton(const EndOfMatchView& view) {
    if (view.overlayOpen || !view.canResume || !view.playing || view.noticesLeft) return std::nullopt;
    if (view.online) return view.onlineFinished ? std::optional(endOfMatchMiddle) : std::nullopt;
    if (!view.endedForPlayer) return std::nullopt;
    if (view.campaign) return endOfMatchMiddle;
    return view.playAgainHasMap ? endOfMatchHigh : endOfMatchLow;
}

void drawEndOfMatchButton(Rectangle rect, bool replaySaved, Vector2 pointer) {
    button(rect, replaySaved ? "View replays" : "Save replay", false, pointer, true);
}

void closeReplays(ReplaysScreen& screen) { screen = ReplaysScreen{}; }

void openNameDialog(ReplaysScreen& screen, const Match& match, bool online, int32_t onlineMatch) {
    closeReplays(screen);
    screen.page = ReplaysPage::NameDialog;
    screen.replaySubtitle = online ? "Online" : "Custom Game";
    if (match.isCampaign)
        screen.replaySubtitle =
            "Universe " + std::to_string(match.campaignUniverse) + " / Level " + std::to_string(match.campaignLevel);
    screen.replayName = screen.replaySubtitle;
    screen.replaceOnType = true;
    if (!online) screen.replaySubtitle += std::string(" / ") + difficultyName(match.state.difficulty);
    screen.replayVictory = match.state.gameOver && match.state.winner == 1;
    screen.savedForMatch = onlineMatch;
    screen.recording = match.recorder;
}

void openReplayList(ReplaysScreen& screen) {
    closeReplays(screen);
    screen.page = ReplaysPage::List;
    std::optional<std::vector<ReplayHeader>> headers = listReplays(DataFolder::path("replays"));
    if (headers) screen.headers = std::move(*headers);
    else screen.statusText = kReplayListFailed;
}

void typeReplayCharacter(ReplaysScreen& screen, int codepoint) {
    if (codepoint <= 31 || codepoint == 127 || codepoint > 0x10FFFF) return;
    std::string bytes;
    appendUtf8(bytes, codepoint);
    if (screen.replaceOnType) screen.replayName.clear();
    screen.replaceOnType = false;
    if (screen.replayName.size() + bytes.size() <= kMaxReplayNameBytes) screen.replayName += bytes;
}

void eraseReplayCharacter(ReplaysScreen& screen) {
    std::string& name = screen.replayName;
    if (name.empty()) return;
    if (screen.replaceOnType) {
        name.clear();
    } else {
        while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) name.pop_back();
        if (!name.empty()) name.pop_back();
    }
    screen.replaceOnType = false;
}

void saveTypedReplay(ReplaysScreen& screen, Match& match, int32_t onlineMatch) {
    if (!isValidReplayName(screen.replayName)) return;
    if (!saveReplay(screen.recording, DataFolder::path("replays"), screen.replayName, screen.replaySubtitle,
                    screen.replayVictory)) {
        screen.statusText = kReplaySaveFailed;
        return;
    }
    const bool sameMatch = screen.savedForMatch == 0 || onlineMatch == screen.savedForMatch;
    if (sameMatch) match.replaySaved = true;
    closeReplays(screen);
}

void typeReplays(ReplaysScreen& screen, Match& match, int32_t onlineMatch) {
    if (screen.page != ReplaysPage::NameDialog) return;
    const Typing typing = takeTyping();
    for (const int c : typing.characters) typeReplayCharacter(screen, c);
    for (int erase = typing.keys.erase; erase > 0; --erase) eraseReplayCharacter(screen);
    if (typing.keys.enter) saveTypedReplay(screen, match, onlineMatch);
}

void updateReplays(ReplaysScreen& screen, int64_t elapsedMs) {
    if (screen.page == ReplaysPage::Player) updateReplay(screen.player, elapsedMs);
}

bool replaysMoving(const ReplaysScreen& screen) {
    return screen.page == ReplaysPage::Player && (screen.player.playing || !screen.player.display.notices.empty());
}

void drawReplays(ReplaysScreen& screen, DrawList& list, const Letterbox& letterbox, const PlaySettings& settings,
                 Vector2 pointer) {
    starfield(0, 540);
    switch (screen.page) {
    case ReplaysPage::NameDialog: drawNameDialog(screen, pointer); break;
    case ReplaysPage::List: drawList(screen, pointer); break;
    case ReplaysPage::Player: drawPlayer(screen, list, letterbox, settings, pointer); break;
    case ReplaysPage::Closed: break;
    }
}

void clickReplays(ReplaysScreen& screen, Match& match, int32_t onlineMatch, Vector2 point) {
    switch (screen.page) {
    case ReplaysPage::NameDialog: clickNameDialog(screen, match, onlineMatch, point); break;
    case ReplaysPage::List: clickList(screen, point); break;
    case ReplaysPage::Player: clickPlayer(screen, point); break;
    case ReplaysPage::Closed: break;
    }
}

void dragReplays(ReplaysScreen& screen, const PointerEvent& event) {
    if (screen.page != ReplaysPage::Player) return;
    ReplayPlayer& player = screen.player;
    switch (event.type) {
    case PointerEventType::Move:
        if (screen.timelineDragging) seekReplay(player, timelineTickAt(player, event.position.x));
        if (screen.viewDragging) player.view.zoomAbout(screen.lastPointer, event.position, 1);
        screen.lastPointer = event.position;
        break;
    case PointerEventType::Release:
    case PointerEventType::Cancel: screen.viewDragging = screen.timelineDragging = false; break;
    case PointerEventType::Wheel:
        if (event.position.y >= kGalaxyTop)
            player.view.zoomAbout(event.position, event.position, std::pow(1.25f, event.value));
        break;
    default: break;
    }
}

}  // namespace vandrel
