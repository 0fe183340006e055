// Checks shared by the simulation's fuzz targets; a broken expectation aborts the run.
#pragma once

#include "sim/game_state.h"

namespace vandrel::fuzz {

void require(bool condition, const char* what);
// Every member that the snapshot text carries or derives, compared.
bool sameSnapshotContent(const GameState& a, const GameState& b);

}  // namespace vandrel::fuzz
