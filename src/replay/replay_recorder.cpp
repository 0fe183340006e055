#include "replay/replay_recorder.h"

namespace vandrel {

void recordTick(ReplayRecorder&, const GameState&, const std::vector<Impact>&) {}

void recordFrame(ReplayRecorder&, const GameState&) {}

}  // namespace vandrel
