// What the client does with the code after "ERR", per channel. Codes are compared exactly.
#pragma once

#include <string>
#include <string_view>

namespace vandrel {

struct OnlineErrorReaction {
    std::string message;         // shown to the player
    bool closesRoom = false;     // the room is left
    bool refreshesBoard = false; // the next board is applied in full
    bool operator==(const OnlineErrorReaction&) const = default;
};
// privateRoomConnecting: a JOIN or CREATE that has not been answered with OK yet.
OnlineErrorReaction onlineErrorReaction(std::string_view code, bool privateRoomConnecting);

// The notice the friends service shows for an error reply.
std::string friendsErrorMessage(std::string_view code);

// A presence HELLO that carried the pilot key and got this code is sent again without it.
bool presenceRefusesKey(std::string_view code);

}  // namespace vandrel
