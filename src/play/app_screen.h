// The run loop's choice between the main menu, the custom set-up and the match on the play
// screen; the screens that start or leave a match set it.
#pragma once

#include <cstdint>

namespace vandrel {

enum class AppScreen : int32_t { MainMenu = 0, GameSetup = 1, Playing = 2 };

}  // namespace vandrel
