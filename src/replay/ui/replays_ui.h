// The replays screen: the "Name your replay" dialog for a finished match, the list of saved
// replays, and the replay player's view. While any step is open it takes the whole canvas and
// every press.
#pragma once

#include <raylib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/draw_list.h"
#include "ui/panel_pass.h"
#include "play/match.h"
#include "ui/pointer_event.h"
#include "replay/ui/replay_player.h"
#include "replay/replay_file.h"
#include "storage/settings.h"

namespace vandrel {

namespace replays_ui {
inline constexpr Rectangle nameBox{260, 205, 440, 52};
inline constexpr Rectangle nameText{274, 205, 410, 52};
inline constexpr Rectangle cancel{270, 373, 200, 46};
inline constexpr Rectangle save{490, 373, 200, 46};
inline constexpr Rectangle previous{212, 430, 130, 46};
inline constexpr Rectangle next{618, 430, 130, 46};
inline constexpr Rectangle listBack{390, 430, 180, 46};
inline constexpr int32_t kEntriesShown = 4;
inline Rectangle entry(int32_t k) { return {190, 102 + 74 * float(k), 580, 62}; }
// The player's top bar.
inline constexpr Rectangle playerName{18, 10, 312, 44};
inline constexpr Rectangle stepBackButton{345, 10, 105, 44};
inline constexpr Rectangle playButton{460, 10, 110, 44};
inline constexpr Rectangle stepForwardButton{580, 10, 105, 44};
inline constexpr Rectangle speedButton{698, 10, 95, 44};
inline constexpr Rectangle playerBack{823, 10, 118, 44};
// The ships timeline, between the buttons and the counter line; a press or drag seeks. Its
// hit area reaches a little above and below the thin strip.
inline constexpr Rectangle timeline{18, 61, 923, 10};
inline constexpr Rectangle timelineHit{18, 56, 923, 19};
// The end-of-match button.
inline constexpr Rectangle endOfMatchHigh{387, 286, 186, 44};
inline constexpr Rectangle endOfMatchMiddle{387, 315, 186, 44};
inline constexpr Rectangle endOfMatchLow{387, 487, 186, 44};
}  // namespace replays_ui

inline constexpr const char* kReplaySaveFailed = "Could not save the replay. Please retry.";
inline constexpr const char* kReplayListFailed = "Could not read saved replays.";

enum class ReplaysPage : int32_t { Closed, NameDialog, List, Player };

struct ReplaysScreen {
    ReplaysPage page = ReplaysPage::Closed;
    std::string replayName;
    bool replaceOnType = false;
    std::string replaySubtitle;
    bool replayVictory = false;
    ReplayRecorder recording;
    int32_t savedForMatch = 0;
    std::string statusText;
    std::vector<ReplayHeader> headers;
    int32_t listFirst = 0;
    ReplayPlayer player;
    // The player's view: a drag on the galaxy pans it, one on the timeline seeks.
    bool viewDragging = false;
    bool timelineDragging = false;
    Vector2 lastPointer = {};
};

// What decides whether a finished match shows its "Save replay" / "View replays" button.
struct EndOfMatchView {
    bool overlayOpen = false;  // Options, My Maps, the difficulty list, a campaign step
    bool canResume = false;
    bool playing = false;      // the match is on the play screen
    bool noticesLeft = false;
    bool online = false;
    bool onlineFinished = false;  // the room is finished and the match complete
    bool campaign = false;
    bool endedForPlayer = false;  // won, or seat 1 defeated
    bool playAgainHasMap = false;
};
std::optional<Rectangle> endOfMatchButton(const EndOfMatchView& view);
// The button at `rect`, drawn or answering a press; true when it takes the press.
bool endOfMatchButtonPanel(PanelPass& pass, Rectangle rect, bool replaySaved);

void closeReplays(ReplaysScreen& screen);
// `onlineMatch` is the online match number, 0 for a local match.
void openNameDialog(ReplaysScreen& screen, const Match& match, bool online, int32_t onlineMatch);
void openReplayList(ReplaysScreen& screen);

// One typed code point, and Backspace, in the name dialog.
void typeReplayCharacter(ReplaysScreen& screen, int codepoint);
void eraseReplayCharacter(ReplaysScreen& screen);
// Saves under the typed name; on success the running match is marked saved (unless it is an
// online match other than the one the dialog was opened for) and the screen closes.
void saveTypedReplay(ReplaysScreen& screen, Match& match, int32_t onlineMatch);
// The keyboard of this frame while the name dialog is open.
void typeReplays(ReplaysScreen& screen, Match& match, int32_t onlineMatch);

// Once per frame (the run loop's step for it), with the frame's milliseconds.
void updateReplays(ReplaysScreen& screen, int64_t elapsedMs);
// Something changes by itself: the player is playing, or its landings are fading at the end.
bool replaysMoving(const ReplaysScreen& screen);

// The open step, drawn or answering a press.
void replaysPanel(PanelPass& pass, ReplaysScreen& screen, Match& match, int32_t onlineMatch);
// The whole screen into the list: the backdrop, the player's galaxy and the open step.
void drawReplays(ReplaysScreen& screen, Match& match, int32_t onlineMatch, DrawList& list, const PlaySettings& settings,
                 Vector2 pointer);
void clickReplays(ReplaysScreen& screen, Match& match, int32_t onlineMatch, Vector2 point);
// Moves, releases and wheel turns while the player is open.
void dragReplays(ReplaysScreen& screen, const PointerEvent& event);

}  // namespace vandrel
