// The run loop's side of the captions switch (ui/caption_log.h): after each frame shown the
// screen's name, the overlays over it and the buttons drawn go to the file, when they changed.
#pragma once

#include <string>

#include "app/game.h"

namespace vandrel {

// Before drawing: forgets buttons noted outside the draw pass.
void beginCaptions();
// Once the drawn frame is shown: writes the file (through a temporary beside it) when its text
// changed, so what it names is on the window.
void writeCaptions(const Game& game, std::string& lastWritten);

}  // namespace vandrel
