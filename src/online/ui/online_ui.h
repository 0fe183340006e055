// The online play screen: the online menu, the Quick Match mode choice, the room-code keypad,
// the private-room lobby and the waiting, finished and closed views of a room. It draws from
// its own state and the online client's, and calls the client's operations.
#pragma once

#include <raylib.h>

#include <string>

#include "online/online_client.h"
#include "ui/panel_pass.h"

namespace vandrel {

// The online screens: none open, the online menu, the room form, the Quick Match mode, the
// room-code entry, and a room (its lobby, its match and its end).
enum class OnlinePage : int32_t { None, Menu, RoomSetup, QuickMatchMode, RoomCode, Room };

// The online screens' own state.
struct OnlineUi {
    OnlinePage page = OnlinePage::None;
    std::string typedCode;   // the room code being typed
    int32_t rosterPage = 0;  // the lobby's page of six players
};

// Asks the server for a room (the verbs of OnlineClient::begin) and shows it.
void enterRoom(OnlineUi& ui, OnlineClient& online, const std::string& verb, const std::string& param,
               const std::string& pilotName);
// Leaves the room, if any, and closes the online screens.
void leaveOnline(OnlineUi& ui, OnlineClient& online);
// After the client's update and after a press elsewhere (the play screen's "Leave room"): the
// lobby's page stays within the roster, and the room closes once the client has left it.
void followClient(OnlineUi& ui, const OnlineClient& online);

// What a click asks of the owner beyond the client's own operations.
enum class OnlineAction : int32_t {
    None = 0,
    Left = 1,  // "Leave": an online match on the play screen gives way to a fresh background match
};

// The open page, drawn or answering a press. `victory`: the finished view's match was won by
// seat 1.
OnlineAction onlinePanel(PanelPass& pass, OnlineUi& ui, OnlineClient& online, const std::string& pilotName,
                         bool victory);
// The room-code entry's keyboard: digits, Backspace, and Enter to join.
void typeOnline(OnlineUi& ui, OnlineClient& online, const std::string& pilotName);

// The code line: the typed digits followed by "-" for each one missing.
std::string roomCodeLine(const std::string& typedCode);
// A roster line: "P3  Ann", "Player 3" without a name, " (host)" after the first.
std::string rosterLine(size_t index, const std::string& name);

}  // namespace vandrel

namespace vandrel {

struct CustomSetup;
// The room settings of the room form: "map", the map code, AI players and difficulty, or
// "random", planets, Crowns, density, AI players, difficulty and "live" for real time.
std::string roomSettingsText(const CustomSetup& setup);
// "Create room": asks the server for a room made from the form.
void createRoom(OnlineUi& ui, OnlineClient& online, const CustomSetup& setup, const std::string& pilotName);

}  // namespace vandrel
