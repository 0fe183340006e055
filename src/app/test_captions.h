// The run loop's side of the captions switch (ui/caption_log.h): after each drawn frame the
// screen's name, the overlays over it and the buttons drawn go to the file, when they changed.
#pragma once

#include <string>

#include "app/game.h"

namespace vandrel {

// Before drawing: forgets buttons noted outside the draw pass.
void beginCaptions();
// After drawing: writes the file (through a temporary beside it) when its text changed.
void writeCaptions(const Game& game, std::string& lastWritten);

}  // namespace vandrel
