#include "ai/very_hard.h"

#include "ai/hard_plan.h"

namespace vandrel {

// Plays as Hard until the trained network is in place.
void veryHardAct(GameState& state, int32_t seat) { hardAct(state, seat); }

}  // namespace vandrel
