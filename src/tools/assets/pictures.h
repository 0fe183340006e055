#pragma once

#include <raylib.h>

namespace vandrel::assets {

// The main menu's picture: a two-armed spiral galaxy, left of centre on a dark sky.
Image drawGalaxyIcon();
// The victory celebration's picture: a fleet coming home to a teal world at dawn.
Image drawHomecoming();

}  // namespace vandrel::assets
