// What the replay player's controls and lines read, and when the step controls work.
#pragma once

#include <cstdint>
#include <string>

namespace vandrel {

// "Turn 3 / 12" for turn-based replays, "Seconds 41 / 180" for real-time ones.
std::string replayCounterText(bool turnBased, double time, int64_t lastTick);
// The subtitle until the end, then "Victory" or "Defeat".
std::string replayTitleText(const std::string& subtitle, bool victory, double time, int64_t lastTick);
const char* stepBackLabel(bool turnBased);
const char* stepForwardLabel(bool turnBased);
const char* playLabel(bool playing, double time, int64_t lastTick);
std::string speedLabel(int32_t speed);
// Ticks one step moves: a turn, or five seconds.
int64_t replayStepTicks(bool turnBased);
int32_t nextReplaySpeed(int32_t speed);

}  // namespace vandrel
