// The friends screen: the panels of the friends service, drawn over the current screen while
// a panel is open. One function per panel serves both the draw pass and the click pass, so
// every rectangle is written once.
#pragma once

#include <raylib.h>

#include <cstdint>

#include "friends/friends_ui.h"
#include "ui/editing_keys.h"
#include "ui/panel_pass.h"

namespace vandrel {

struct FriendsView {
    Vector2 pointer{};
    int64_t nowMs = 0;
    bool matchInProgress = false;  // a match on the play screen that has not ended
};

// The open panel: drawn, or answering a press (the panels take every press).
void friendsPanel(PanelPass& panel, FriendsUi& ui, const FriendsView& view);
// A press at view.pointer while a panel is open.
void clickFriends(FriendsUi& ui, const FriendsView& view);
// Typed characters and Backspace on the code and name panels: this frame's typing, applied.
void typeFriends(FriendsUi& ui);
void typeFriendsText(FriendsUi& ui, const Typing& typing);
// The one-line notice or the toast in its box, while no panel is open.
void friendsNotice(PanelPass& panel, const std::string& text);

// What the clipboard holds, trimmed by the reader; empty when it holds nothing or more than a
// link can be.
std::string clipboardText();

}  // namespace vandrel
