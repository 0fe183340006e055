/*
 * Routes a seat's move to the planner for its difficulty. The same dispatch serves both modes:
 * directly on the live state, or on a copy whose new fleets become the turn's orders.
 */
#include "ai/rival_ai.h"

#include "ai/basic_move.h"
#include "ai/hard_plan.h"
#include "ai/very_hard.h"

namespace vandrel {

void rivalAct(GameState& state, int32_t seat, Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy:
        case Difficulty::Medium:
            basicMove(state, seat, difficulty);
            return;
        case Difficulty::Hard:
            hardAct(state, seat);
            return;
        case Difficulty::VeryHard:
            veryHardAct(state, seat);
            return;
    }
}

std::vector<Fleet> rivalTurnOrders(const GameState& state, int32_t seat, Difficulty difficulty,
                                   const std::vector<FleetOrder>& queued) {
    // The queued orders are launched on the copy first, so the AI plans with those fleets in
    // flight.
    return turnOrdersOnCopy(state, queued, [&](GameState& copy) { rivalAct(copy, seat, difficulty); });
}

void installRivalAi() { installRivalHooks({rivalAct, rivalTurnOrders}); }

}  // namespace vandrel
