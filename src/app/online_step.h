// The run loop's online step: the online client's new boards written into the match on screen.
#pragma once

#include "app/game.h"

namespace vandrel {

// Updates the online client; a board it hands on becomes the match shown on the play screen.
void updateOnlineMatch(Game& game, int64_t nowMs);
// Hands what the play screen asked of the room (orders, launches, a commit, leaving) to the
// online client, in the order asked, and copies the room's side of the link back into the match.
void exchangeOnlineLink(Game& game);
// Whether the player is in an online room (the room form and menus do not count).
bool inOnlineRoom(const Game& game);

}  // namespace vandrel
