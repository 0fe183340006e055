#include "online/ui/online_ui.h"

#include <algorithm>
#include <cstdio>

#include "ui/editing_keys.h"
#include "ui/palette.h"
#include "ui/pager.h"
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

Rectangle keyRect(int i) { return {280 + 82.0f * float(i % 5), 234 + 54.0f * float(i / 5), 72, 44}; }
char keyDigit(int i) { return char('0' + (i + 1) % 10); }

bool lobbyShown(const OnlineClient& online) { return online.status == RoomStatus::Waiting && !online.quick; }
constexpr int32_t kRosterRowsPerPage = 6;
Pager rosterPager(const OnlineClient& online) { return {online.players, kRosterRowsPerPage}; }
bool pagingShown(const OnlineClient& online) { return lobbyShown(online) && rosterPager(online).paged(); }
bool nextEnabled(const OnlineUi& ui, const OnlineClient& online) { return rosterPager(online).hasNext(ui.rosterPage); }

void appendDigit(OnlineUi& ui, char digit) {
    if (ui.typedCode.size() < kCodeLength) ui.typedCode.push_back(digit);
}

void join(OnlineUi& ui, OnlineClient& online, const std::string& pilotName) {
    if (ui.typedCode.size() == kCodeLength) enterRoom(ui, online, "JOIN", ui.typedCode, pilotName);
}

void backToMenu(OnlineUi& ui, OnlineClient& online) {
    ui.page = OnlinePage::Menu;
    ui.typedCode.clear();
    online.message.clear();
}

void drawMenu(Vector2 pointer) {
    label("Online Play", 480, 97, 32, palette::text, true);
    button(kCreateRoom, "Create private room", false, pointer, true);
    button(kJoinWithCode, "Join with code", false, pointer, true);
    button(kQuickMatch, "Quick Match", true, pointer, true);
    button(kMenuBack, "Back", false, pointer, true);
}

void drawQuickMode(Vector2 pointer) {
    label("Quick Match", 480, 97, 32, palette::text, true);
    button(kTurnBased, "Turn based", false, pointer, true);
    button(kRealTime, "Real time", false, pointer, true);
    button(kMenuBack, "Back", false, pointer, true);
}

void drawCodeEntry(const OnlineUi& ui, const OnlineClient& online, Vector2 pointer) {
    label("Enter room code", 480, 104, 32, palette::text, true);
    label(roomCodeLine(ui.typedCode), 480, 168, 32, palette::accent, true);
    for (int i = 0; i < 10; ++i) button(keyRect(i), std::string(1, keyDigit(i)), false, pointer, true);
    button(kCodeBack, "Back", false, pointer, true);
    button(kCodeDelete, "Delete", false, pointer, !ui.typedCode.empty());
    button(kCodeJoin, "Join", true, pointer, ui.typedCode.size() == kCodeLength);
}

void drawLobby(const OnlineUi& ui, const OnlineClient& online, Vector2 pointer) {
    char text[128];
    std::snprintf(text, sizeof text, "Room %s", online.roomCode.c_str());
    label(text, 480, 96, 34, palette::accent, true);
    std::snprintf(text, sizeof text, "%d / %d players   |   %s", online.players, online.capacity,
                  online.live ? "Real time" : "Turn based");
    label(text, 480, 150, 21, palette::text, true);
    if (online.aiRivals > 0) {
        std::snprintf(text, sizeof text, "%d AI rival%s", online.aiRivals, online.aiRivals == 1 ? "" : "s");
        label(text, 480, 177, 16, palette::dimText, true);
    }
    const size_t first = 6 * size_t(std::max(0, ui.rosterPage));
    const size_t end = std::min(online.names.size(), first + 6);
    for (size_t t = first; t < end; ++t) {
        const size_t k = t % 6;
        const Rectangle slot{361 + 236.0f * float(k % 2) - 111, 201 + 27.0f * float(k / 2), 222, 18};
        const Color colour = int32_t(t + 1) == online.seat ? palette::accent : palette::text;
        // fittedText centres vertically; the slot is as tall as its text
        const std::string line = rosterLine(t, online.names[t]);
        const int size = fittedFontSize(16, slot.width, float(MeasureText(line.c_str(), 16)));
        label(line, slot.x + slot.width / 2, slot.y, float(size), colour, true);
    }
    std::string status = online.message;
    if (status.empty()) {
        if (online.seat == 1)
            status = online.players < 2 ? "Share the code with a friend to enable Start." : "Start when everyone has joined.";
        else
            status = "Waiting for the host to start.";
    }
    label(status, 480, 291, 17, palette::dimText, true);
    if (pagingShown(online)) {
        button(kPrevious, "Previous", false, pointer, ui.rosterPage > 0);
        label(rosterPager(online).text(ui.rosterPage), 480, 329, 17, palette::dimText, true);
        button(kNext, "Next", false, pointer, nextEnabled(ui, online));
    }
    button(kLeave, "Leave", false, pointer, true);
    if (online.seat == 1) button(kStartOrRematch, "Start", true, pointer, online.canStart());
}

void drawRoomView(const OnlineClient& online, bool victory, Vector2 pointer) {
    const bool finished = online.status == RoomStatus::Finished;
    const char* title = finished ? (victory ? "Victory" : "Defeat")
                        : online.status == RoomStatus::Waiting ? "Finding a player"
                        : online.status == RoomStatus::Closed  ? "Room closed"
                                                     : "Connecting";
    label(title, 480, 127, 32, palette::text, true);
    std::string text;
    if (online.status == RoomStatus::Waiting) text = "Waiting for another Quick Match player.";
    if (finished) {
        char votes[64];
        std::snprintf(votes, sizeof votes, "Rematch votes: %d / %d", online.readyCount, online.players);
        text = online.players > 1 ? votes : "No other players remain in this room.";
    }
    if (!online.message.empty()) text = online.message;
    label(text, 480, 275, 17, palette::dimText, true);
    button(kLeave, "Leave", false, pointer, true);
    if (finished) button(kStartOrRematch, "Rematch", true, pointer, !online.ownFlag && online.players >= 2);
}

OnlineAction clickRoom(OnlineUi& ui, OnlineClient& online, Vector2 point) {
    if (hit(point, kLeave)) {
        leaveOnline(ui, online);
        return OnlineAction::Left;
    }
    if (hit(point, kStartOrRematch)) {
        if (online.status == RoomStatus::Waiting)
            online.start();
        else
            online.voteRematch();
        return OnlineAction::None;
    }
    if (pagingShown(online)) {
        if (hit(point, kPrevious) && ui.rosterPage > 0) --ui.rosterPage;
        if (hit(point, kNext) && nextEnabled(ui, online)) ++ui.rosterPage;
    }
    return OnlineAction::None;
}

}  // namespace

std::string roomCodeLine(const std::string& typedCode) {
    return typedCode + std::string(kCodeLength - std::min(kCodeLength, typedCode.size()), '-');
}

std::string rosterLine(size_t index, const std::string& name) {
    std::string line = name.empty() ? "Player " + std::to_string(index + 1) : "P" + std::to_string(index + 1) + "  " + name;
    if (index == 0) line += " (host)";
    return line;
}

void drawOnline(const OnlineUi& ui, const OnlineClient& online, bool victory, Vector2 pointer) {
    dim(0.84f);
    panel({235, 75, 490, 380});
    switch (ui.page) {
    case OnlinePage::Menu: drawMenu(pointer); break;
    case OnlinePage::QuickMatchMode: drawQuickMode(pointer); break;
    case OnlinePage::RoomCode: drawCodeEntry(ui, online, pointer); break;
    case OnlinePage::Room:
        if (lobbyShown(online))
            drawLobby(ui, online, pointer);
        else
            drawRoomView(online, victory, pointer);
        break;
    default: break;
    }
}

OnlineAction clickOnline(OnlineUi& ui, OnlineClient& online, const std::string& pilotName, Vector2 point) {
    switch (ui.page) {
    case OnlinePage::Menu:
        if (hit(point, kCreateRoom)) ui.page = OnlinePage::RoomSetup;
        else if (hit(point, kJoinWithCode)) {
            ui.typedCode.clear();
            ui.page = OnlinePage::RoomCode;
        } else if (hit(point, kQuickMatch)) ui.page = OnlinePage::QuickMatchMode;
        else if (hit(point, kMenuBack)) leaveOnline(ui, online);
        return OnlineAction::None;
    case OnlinePage::QuickMatchMode:
        if (hit(point, kTurnBased)) enterRoom(ui, online, "QUICK", "", "");
        else if (hit(point, kRealTime)) enterRoom(ui, online, "QUICK", "live", "");
        else if (hit(point, kMenuBack)) backToMenu(ui, online);
        return OnlineAction::None;
    case OnlinePage::RoomCode:
        for (int i = 0; i < 10; ++i)
            if (hit(point, keyRect(i))) appendDigit(ui, keyDigit(i));
        if (hit(point, kCodeBack)) backToMenu(ui, online);
        if (hit(point, kCodeDelete) && !ui.typedCode.empty()) ui.typedCode.pop_back();
        if (hit(point, kCodeJoin)) join(ui, online, pilotName);
        return OnlineAction::None;
    case OnlinePage::Room: return clickRoom(ui, online, point);
    default: return OnlineAction::None;
    }
}

void typeOnline(OnlineUi& ui, OnlineClient& online, const std::string& pilotName) {
    const Typing typing = takeTyping();
    for (const int character : typing.characters)
        if (character >= '0' && character <= '9') appendDigit(ui, char(character));
    for (int erase = typing.keys.erase; erase > 0 && !ui.typedCode.empty(); --erase) ui.typedCode.pop_back();
    if (typing.keys.enter) join(ui, online, pilotName);
}

void enterRoom(OnlineUi& ui, OnlineClient& online, const std::string& verb, const std::string& param,
               const std::string& pilotName) {
    online.begin(verb, param, pilotName);
    ui.page = OnlinePage::Room;
    ui.rosterPage = 0;
}

void leaveOnline(OnlineUi& ui, OnlineClient& online) {
    online.leave();
    ui.page = OnlinePage::None;
}

void followClient(OnlineUi& ui, const OnlineClient& online) {
    ui.rosterPage = std::min(ui.rosterPage, rosterPager(online).lastPage());
    if (ui.page == OnlinePage::Room && !online.inRoom()) ui.page = OnlinePage::None;
}

}  // namespace vandrel
