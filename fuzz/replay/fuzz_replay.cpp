// readReplay on any bytes. An accepted file must hold what the loader promises (frames in
// strictly rising ticks from the first to the last, landings sorted by arrival), every tick
// of it must restore, and the recording must write back to a file that loads the same.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "../sim/fuzz_state_checks.h"
#include "replay/replay_file.h"
#include "replay/replay_restore.h"

using namespace vandrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    const auto loaded = readReplay(in);
    if (!loaded) return 0;
    fuzz::require(!loaded->frames.empty(), "a replay has a frame");
    for (size_t i = 1; i < loaded->frames.size(); ++i)
        fuzz::require(loaded->frames[i - 1].tick < loaded->frames[i].tick, "frames in rising ticks");
    for (size_t i = 1; i < loaded->impacts.size(); ++i)
        fuzz::require(loaded->impacts[i - 1].fleet.arrivalTick <= loaded->impacts[i].fleet.arrivalTick,
                      "landings sorted");

    const MatchMode mode = loaded->turnBased ? MatchMode::TurnBased : MatchMode::RealTime;
    const int64_t first = loaded->frames.front().tick, last = loaded->frames.back().tick;
    GameState state;
    int32_t cached = -1;
    // A few ticks across the recording, with a step back, bounded so a run stays quick.
    const int64_t span = last - first;
    for (int64_t k : {int64_t(0), span / 2, span / 3, span, span - 1}) {
        const int64_t tick = first + std::min<int64_t>(std::max<int64_t>(k, 0), 400);
        fuzz::require(restoreTick(loaded->frames, mode, tick, state, cached), "every frame restores");
        fuzz::require(state.tick <= tick, "never past the tick asked for");
        recentImpacts(loaded->impacts, double(tick));
    }

    ReplayRecorder recorder{mode, loaded->hasFields, loaded->frames, loaded->impacts};
    std::istringstream again(replayFileText(recorder, "Again", "Fuzz", false));
    const auto reloaded = readReplay(again);
    fuzz::require(reloaded.has_value(), "a loaded recording writes back");
    fuzz::require(reloaded->frames == loaded->frames && reloaded->impacts == loaded->impacts, "and loads the same");
    return 0;
}
