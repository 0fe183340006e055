// The online play screen: the online menu, the Quick Match mode choice, the room-code keypad,
// the private-room lobby and the waiting, finished and closed views of a room. It keeps no
// state of its own: it draws from the online client and calls its operations.
#pragma once

#include <raylib.h>

#include <string>

#include "online/online_client.h"

namespace vandrel {

// What a click asks of the owner beyond the client's own operations.
enum class OnlineAction : int32_t {
    None = 0,
    Left = 1,  // "Leave": an online match on the play screen gives way to a fresh background match
};

// `victory`: the finished view's match was won by seat 1.
void drawOnline(const OnlineClient& online, bool victory, Vector2 pointer);
OnlineAction clickOnline(OnlineClient& online, const std::string& pilotName, Vector2 point);
// The room-code entry's keyboard: digits, Backspace, and Enter to join.
void typeOnline(OnlineClient& online, const std::string& pilotName);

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
void createRoom(OnlineClient& online, const CustomSetup& setup, const std::string& pilotName);

}  // namespace vandrel
