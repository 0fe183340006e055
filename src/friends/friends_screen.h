// The friends screen: the panels of the friends service, drawn over the current screen while
// a panel is open. One function per panel serves both the draw pass and the click pass, so
// every rectangle is written once.
#pragma once

#include <raylib.h>

#include <cstdint>

#include <optional>
#include <string>

#include "friends/friends_service.h"
#include "mapgen/map_spec.h"
#include "ui/editing_keys.h"
#include "ui/panel_pass.h"

namespace vandrel {

// The friends screen's own state: the panel shown and what its panels hold.
struct FriendsUi {
    FriendsPanel state = FriendsPanel::None;
    FriendsPanel returnState = FriendsPanel::None;        // where Back leaves a shared map for
    FriendsPanel inviteReturnState = FriendsPanel::None;  // where Back leaves an invite for
    std::string entry;  // the code or name being typed
    std::string mailId;  // the inbox mail of the shared map shown
    std::string selectedCode;
    std::string selectedName;
    std::optional<MapSpec> mapToShare;
    std::optional<MapSpec> shownMap;
    std::optional<MapSpec> mapToPlay;
    int32_t listStart = 0;

    // The map the player chose to play, once.
    std::optional<MapSpec> takeMapToPlay();
};

struct FriendsView {
    Vector2 pointer{};
    int64_t nowMs = 0;
    bool matchInProgress = false;  // a match on the play screen that has not ended
};

// The open panel: drawn, or answering a press (the panels take every press).
void friendsPanel(PanelPass& panel, FriendsUi& ui, FriendsService& friends, const FriendsView& view);
// A press at view.pointer while a panel is open.
void clickFriends(FriendsUi& ui, FriendsService& friends, const FriendsView& view);
// Once per frame: the service's update for the panel shown; a map sent closes the share panel.
void updateFriends(FriendsUi& ui, FriendsService& friends, int64_t nowMs, bool mayRefresh);

void openFriends(FriendsUi& ui, FriendsService& friends, std::optional<MapSpec> share, int64_t nowMs);
void openPilot(FriendsUi& ui, FriendsService& friends, int64_t nowMs);
void openInvite(FriendsUi& ui, FriendsService& friends, const std::string& code, FriendsPanel fromState);
void openSharedMap(FriendsUi& ui, FriendsService& friends, const MapSpec& map);

// Typed characters and Backspace on the code and name panels: this frame's typing, applied.
void typeFriends(FriendsUi& ui);
void typeFriendsText(FriendsUi& ui, const Typing& typing);
// The one-line notice or the toast in its box, while no panel is open.
void friendsNotice(PanelPass& panel, const std::string& text);

// What the clipboard holds, trimmed by the reader; empty when it holds nothing or more than a
// link can be.
std::string clipboardText();

}  // namespace vandrel
