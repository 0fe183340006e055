/*
 * Draws the online pages and reacts to presses in the same calls: each button both shows itself
 * and reports whether it was pressed. onlinePanel picks the page from ui.page, and on the room
 * page the client's status decides between the lobby and the plain room view. Pages move on by
 * setting ui.page, while enterRoom and leaveOnline change the client and the page together. The
 * keypad and the keyboard edit the same typed code under the same rules. followClient brings the
 * page back in line after the client has changed.
 */
#include "online/ui/online_ui.h"

#include <algorithm>
#include <cstdio>

#include "ui/editing_keys.h"
#include "ui/text_entry.h"
#include "ui/palette.h"
#include "ui/pager.h"
#include "ui/text_metrics.h"
#include "ui/widgets.h"

namespace vandrel {

namespace {

constexpr Rectangle kCreateRoom{280, 151, 400, 48};
constexpr Rectangle kJoinWithCode{280, 210, 400, 48};
constexpr Rectangle kQuickMatch{280, 269, 400, 48};
constexpr Rectangle kMenuBack{383, 350, 194, 46};
constexpr Rectangle kTurnBased{280, 151, 400, 48};
constexpr Rectangle kRealTime{280, 210, 400, 48};
constexpr Rectangle kCodeBack{270, 373, 130, 46};
constexpr Rectangle kCodeDelete{415, 373, 130, 46};
constexpr Rectangle kCodeJoin{560, 373, 130, 46};
constexpr Rectangle kPrevious{277, 317, 112, 41};
constexpr Rectangle kNext{571, 317, 112, 41};
constexpr Rectangle kLeave{270, 373, 200, 46};
constexpr Rectangle kStartOrRematch{490, 373, 200, 46};
constexpr size_t kCodeLength = 6;

// Five keys to a row: key 7 is column 2 of row 1, so x is 280 + 164 = 444 and y is 234 + 54 = 288.
Rectangle keyRect(int i) { return {280 + 82.0f * float(i % 5), 234 + 54.0f * float(i / 5), 72, 44}; }
// Keys 0 to 8 carry 1 to 9, and key 9 carries 0.
char keyDigit(int i) { return char('0' + (i + 1) % 10); }

// A waiting Quick Match room has no lobby; it falls to roomViewPage.
bool lobbyShown(const OnlineClient& online) { return online.status == RoomStatus::Waiting && !online.quick; }
constexpr int32_t kRosterRowsPerPage = 6;
// Rebuilt from the current player count at each use, so it cannot go stale; the page number itself
// is kept in OnlineUi.
Pager rosterPager(const OnlineClient& online) { return {online.players, kRosterRowsPerPage}; }
bool pagingShown(const OnlineClient& online) { return lobbyShown(online) && rosterPager(online).paged(); }
bool nextEnabled(const OnlineUi& ui, const OnlineClient& online) { return rosterPager(online).hasNext(ui.rosterPage); }

bool isDigit(int c) { return c >= '0' && c <= '9'; }
constexpr TextEntryRules kCodeRules{kCodeLength, isDigit};

void join(OnlineUi& ui, OnlineClient& online, const std::string& pilotName) {
    // The length is checked here as well as on the Join button, because Enter in typeOnline comes
    // straight to this function.
    if (ui.typedCode.size() == kCodeLength) enterRoom(ui, online, "JOIN", ui.typedCode, pilotName);
}

void backToMenu(OnlineUi& ui, OnlineClient& online) {
    ui.page = OnlinePage::Menu;
    ui.typedCode.clear();
    // A message left from an earlier attempt would otherwise replace the status line of the next
    // room view.
    online.message.clear();
}

void menuPage(PanelPass& pass, OnlineUi& ui, OnlineClient& online) {
    pass.text("Online Play", 480, 97, 32, palette::text, true);
    if (pass.button(kCreateRoom, "Create private room", false)) ui.page = OnlinePage::RoomSetup;
    if (pass.button(kJoinWithCode, "Join with code", false)) {
        ui.typedCode.clear();
        ui.page = OnlinePage::RoomCode;
    }
    if (pass.button(kQuickMatch, "Quick Match", true)) ui.page = OnlinePage::QuickMatchMode;
    if (pass.button(kMenuBack, "Back", false)) leaveOnline(ui, online);
}

void quickModePage(PanelPass& pass, OnlineUi& ui, OnlineClient& online) {
    pass.text("Quick Match", 480, 97, 32, palette::text, true);
    // Quick Match passes an empty pilot name, unlike creating or joining a private room; the mode
    // travels in the parameter.
    if (pass.button(kTurnBased, "Turn based", false)) enterRoom(ui, online, "QUICK", "", "");
    if (pass.button(kRealTime, "Real time", false)) enterRoom(ui, online, "QUICK", "live", "");
    if (pass.button(kMenuBack, "Back", false)) backToMenu(ui, online);
}

void codeEntryPage(PanelPass& pass, OnlineUi& ui, OnlineClient& online, const std::string& pilotName) {
    pass.text("Enter room code", 480, 104, 32, palette::text, true);
    pass.text(roomCodeLine(ui.typedCode), 480, 168, 32, palette::accent, true);
    // Pressed digits go through typeCharacter with kCodeRules, the rules typeOnline also applies,
    // so both ways of typing share the six-digit limit.
    for (int i = 0; i < 10; ++i)
        if (pass.button(keyRect(i), std::string(1, keyDigit(i)), false)) typeCharacter(ui.typedCode, keyDigit(i), kCodeRules);
    if (pass.button(kCodeBack, "Back", false)) backToMenu(ui, online);
    if (pass.button(kCodeDelete, "Delete", false, !ui.typedCode.empty())) eraseCharacter(ui.typedCode);
    if (pass.button(kCodeJoin, "Join", true, ui.typedCode.size() == kCodeLength)) join(ui, online, pilotName);
}

// "Leave" gives way to the menus; the caller hears of it.
OnlineAction leaveButton(PanelPass& pass, OnlineUi& ui, OnlineClient& online) {
    if (!pass.button(kLeave, "Leave", false)) return OnlineAction::None;
    leaveOnline(ui, online);
    return OnlineAction::Left;
}

OnlineAction lobbyPage(PanelPass& pass, OnlineUi& ui, OnlineClient& online) {
    char text[128];
    std::snprintf(text, sizeof text, "Room %s", online.roomCode.c_str());
    pass.text(text, 480, 96, 34, palette::accent, true);
    std::snprintf(text, sizeof text, "%d / %d players   |   %s", online.players, online.capacity,
                  online.live ? "Real time" : "Turn based");
    pass.text(text, 480, 150, 21, palette::text, true);
    if (online.aiRivals > 0) {
        std::snprintf(text, sizeof text, "%d AI rival%s", online.aiRivals, online.aiRivals == 1 ? "" : "s");
        pass.text(text, 480, 177, 16, palette::dimText, true);
    }
    // The clamp keeps a negative page from turning into a huge unsigned index. Page 1 of eight
    // names gives first 6 and end 8; a page beyond the names gives an empty loop. The 6 here must
    // agree with kRosterRowsPerPage.
    const size_t first = 6 * size_t(std::max(0, ui.rosterPage));
    const size_t end = std::min(online.names.size(), first + 6);
    for (size_t t = first; t < end; ++t) {
        const size_t k = t % 6;
        // Two columns of three rows, filled across first. 361 is the centre of the left column and
        // 111 half the slot's width: k = 3 lands at x = 361 + 236 - 111 = 486, y = 201 + 27 = 228.
        const Rectangle slot{361 + 236.0f * float(k % 2) - 111, 201 + 27.0f * float(k / 2), 222, 18};
        // Seats count from 1 and the list from 0, hence t + 1.
        const Color colour = int32_t(t + 1) == online.seat ? palette::accent : palette::text;
        // fitted as fittedText fits, but at the slot's top: the slot is as tall as its text
        const std::string line = rosterLine(t, online.names[t]);
        const int size = fittedFontSize(16, slot.width, float(int(textWidth(line, 16))));
        pass.text(line, slot.x + slot.width / 2, slot.y, float(size), colour, true);
    }
    // A message from the client takes the place of the usual hint; seat 1 is treated as the host
    // and gets the hints about starting.
    std::string status = online.message;
    if (status.empty()) {
        if (online.seat == 1)
            status = online.players < 2 ? "Share the code with a friend to enable Start." : "Start when everyone has joined.";
        else
            status = "Waiting for the host to start.";
    }
    pass.text(status, 480, 291, 17, palette::dimText, true);
    if (pagingShown(online)) {
        if (pass.button(kPrevious, "Previous", false, ui.rosterPage > 0)) --ui.rosterPage;
        pass.text(rosterPager(online).text(ui.rosterPage), 480, 329, 17, palette::dimText, true);
        if (pass.button(kNext, "Next", false, nextEnabled(ui, online))) ++ui.rosterPage;
    }
    // The action is held until the Start button has also been through the pass, so the button is
    // still handled after a press on Leave.
    const OnlineAction action = leaveButton(pass, ui, online);
    if (online.seat == 1 && pass.button(kStartOrRematch, "Start", true, online.canStart())) online.start();
    return action;
}

OnlineAction roomViewPage(PanelPass& pass, OnlineUi& ui, OnlineClient& online, bool victory) {
    const bool finished = online.status == RoomStatus::Finished;
    // Any status not named here, such as Playing, reads as "Connecting".
    const char* title = finished ? (victory ? "Victory" : "Defeat")
                        : online.status == RoomStatus::Waiting ? "Finding a player"
                        : online.status == RoomStatus::Closed  ? "Room closed"
                                                     : "Connecting";
    pass.text(title, 480, 127, 32, palette::text, true);
    std::string text;
    if (online.status == RoomStatus::Waiting) text = "Waiting for another Quick Match player.";
    if (finished) {
        char votes[64];
        std::snprintf(votes, sizeof votes, "Rematch votes: %d / %d", online.readyCount, online.players);
        // The string copies the characters, so it stays valid after votes goes out of scope.
        text = online.players > 1 ? votes : "No other players remain in this room.";
    }
    if (!online.message.empty()) text = online.message;
    pass.text(text, 480, 275, 17, palette::dimText, true);
    const OnlineAction action = leaveButton(pass, ui, online);
    // The button repeats most of voteRematch's own conditions; voteRematch also refuses while a
    // request is awaited.
    if (finished && pass.button(kStartOrRematch, "Rematch", true, !online.ownFlag && online.players >= 2))
        online.voteRematch();
    return action;
}

}  // namespace

std::string roomCodeLine(const std::string& typedCode) {
    // The min keeps the unsigned subtraction from wrapping when the code is longer than six. "123"
    // becomes "123---", and a full code gets no dashes.
    return typedCode + std::string(kCodeLength - std::min(kCodeLength, typedCode.size()), '-');
}

std::string rosterLine(size_t index, const std::string& name) {
    std::string line = name.empty() ? "Player " + std::to_string(index + 1) : "P" + std::to_string(index + 1) + "  " + name;
    if (index == 0) line += " (host)";
    return line;
}

OnlineAction onlinePanel(PanelPass& pass, OnlineUi& ui, OnlineClient& online, const std::string& pilotName,
                         bool victory) {
    pass.dim(0.84f);
    pass.panel({235, 75, 490, 380});
    // Menu, RoomSetup and None have no action to report; only the Room page can return something
    // other than None, and RoomSetup and None get just the empty frame.
    switch (ui.page) {
    case OnlinePage::Menu: menuPage(pass, ui, online); break;
    case OnlinePage::QuickMatchMode: quickModePage(pass, ui, online); break;
    case OnlinePage::RoomCode: codeEntryPage(pass, ui, online, pilotName); break;
    case OnlinePage::Room: return lobbyShown(online) ? lobbyPage(pass, ui, online) : roomViewPage(pass, ui, online, victory);
    default: break;
    }
    return OnlineAction::None;
}

void typeOnline(OnlineUi& ui, OnlineClient& online, const std::string& pilotName) {
    const Typing typing = takeTyping();
    // The typed characters go in before Enter is looked at, so a last digit arriving together with
    // Enter still counts.
    applyTyping(ui.typedCode, typing, kCodeRules);
    if (typing.keys.enter) join(ui, online, pilotName);
}

void enterRoom(OnlineUi& ui, OnlineClient& online, const std::string& verb, const std::string& param,
               const std::string& pilotName) {
    online.begin(verb, param, pilotName);
    ui.page = OnlinePage::Room;
    // A page left over from a larger room could lie past the end of the new roster.
    ui.rosterPage = 0;
}

void leaveOnline(OnlineUi& ui, OnlineClient& online) {
    online.leave();
    ui.page = OnlinePage::None;
}

void followClient(OnlineUi& ui, const OnlineClient& online) {
    // Players may leave while a later page is open, so the page is pulled back to the last one
    // that exists.
    ui.rosterPage = std::min(ui.rosterPage, rosterPager(online).lastPage());
    // Only the Room page depends on being in a room; the menu, form and code pages stay open
    // without one.
    if (ui.page == OnlinePage::Room && !online.inRoom()) ui.page = OnlinePage::None;
}

}  // namespace vandrel
