/*
 * Feeds a recording as the match runs: recordTick adds a step's landings and decides whether the
 * tick deserves a frame, and recordFrame writes it while keeping the ticks rising, which the
 * replay's search needs.
 */
#include "replay/replay_recorder.h"

#include "sim/snapshot.h"

namespace vandrel {

void recordFrame(ReplayRecorder& recorder, const GameState& state) {
    std::vector<ReplayFrame>& frames = recorder.frames;
    if (!frames.empty() && state.tick < frames.back().tick) return;
    recorder.mode = state.mode;
    recorder.hasFields = !state.fields.empty();
    std::string snapshot = writeSnapshot(state);
    if (!frames.empty() && frames.back().tick == state.tick)
        frames.back().snapshot = std::move(snapshot);
    else
        frames.push_back({state.tick, std::move(snapshot)});
}

void recordTick(ReplayRecorder& recorder, const GameState& state, const std::vector<Impact>& impacts) {
    recorder.impacts.insert(recorder.impacts.end(), impacts.begin(), impacts.end());
    const bool realTime = state.mode == MatchMode::RealTime;
    // Looks at the last fleet only: one launched at tick 345 gives a frame there, between those of
    // 300 and 400.
    const bool launchedNow = !state.fleets.empty() && state.fleets.back().launchTick == state.tick;
    if (state.gameOver || state.localDefeated || (realTime && (state.tick % 100 == 0 || launchedNow)))
        recordFrame(recorder, state);
}

}  // namespace vandrel
