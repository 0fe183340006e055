/*
 * Makes the seat's move by running veryHardMove with the shipped network.
 */
#include "ai/very_hard.h"

#include "ai/very_hard_net.h"

namespace vandrel {

void veryHardAct(GameState& state, int32_t seat) { veryHardMove(state, seat, shippedNet()); }

}  // namespace vandrel
