/*
 * Turns a replay's position into the short texts and step sizes of its player, each worked out
 * from the arguments alone. Ten ticks count as one second.
 */
#include "replay/replay_texts.h"

#include <algorithm>
#include <cmath>

#include "sim/game_state.h"

namespace vandrel {

std::string replayCounterText(bool turnBased, double time, int64_t lastTick) {
    const int64_t whole = int64_t(std::floor(time));
    int64_t current = 0, total = 0;
    if (turnBased) {
        total = std::max<int64_t>(1, (lastTick + kTurnTicks - 1) / kTurnTicks);
        // The cap matters at the end: in a recording of exactly 12 whole turns, the last tick
        // would otherwise read as turn 13.
        current = std::min(whole / kTurnTicks + 1, total);
    } else {
        current = int64_t(std::floor(time / 10));
        total = lastTick / 10;
    }
    return std::string(turnBased ? "Turn " : "Seconds ") + std::to_string(current) + " / " + std::to_string(total);
}

std::string replayTitleText(const std::string& subtitle, bool victory, double time, int64_t lastTick) {
    if (time < double(lastTick)) return subtitle;
    return victory ? "Victory" : "Defeat";
}

const char* stepBackLabel(bool turnBased) { return turnBased ? "-1 turn" : "-5 sec"; }
const char* stepForwardLabel(bool turnBased) { return turnBased ? "+1 turn" : "+5 sec"; }

const char* playLabel(bool playing, double time, int64_t lastTick) {
    // The end is tested first, so a finished replay offers Restart even while `playing` is still
    // true.
    if (time >= double(lastTick)) return "Restart";
    return playing ? "Pause" : "Play";
}

std::string speedLabel(int32_t speed) { return std::to_string(speed) + "x"; }

int64_t replayStepTicks(bool turnBased) { return turnBased ? kTurnTicks : 50; }

int32_t nextReplaySpeed(int32_t speed) { return speed == 1 ? 2 : speed == 2 ? 4 : 1; }

}  // namespace vandrel
