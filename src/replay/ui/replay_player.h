// The replay player: a saved match as a seekable film. The display match is what is drawn;
// its state is the recording rebuilt at the replay time, and its notices are the landings of
// the last few seconds.
#pragma once

#include <cstdint>
#include <string>

#include "play/galaxy_view.h"
#include "play/match.h"
#include "replay/replay_file.h"
#include "replay/ships_timeline.h"

namespace vandrel {

inline constexpr const char* kReplayOpenFailed = "This replay could not be opened.";

struct ReplayPlayer {
    std::string name;
    std::string subtitle;
    bool turnBased = false;
    bool victory = false;
    bool hasFields = false;
    int64_t firstTick = 0;
    int64_t lastTick = 0;
    ReplayRecorder recording;
    ShipsTimeline ships;
    Match display;
    GalaxyView view;
    int32_t cachedFrame = -1;
    double time = 0;  // ticks
    bool playing = false;
    int32_t speed = 1;
};

// Loads the header's file and shows its first tick, playing at 1x. False when the file does
// not load (the message is kReplayOpenFailed); the player is then left as it was.
bool openReplay(ReplayPlayer& player, const ReplayHeader& header);
// Jumps to replay time `t`, held within the recording.
void seekReplay(ReplayPlayer& player, double t);
// Once per drawn frame while the player is shown, with the frame's milliseconds.
void updateReplay(ReplayPlayer& player, int64_t ms);

// The controls of the player's top bar.
bool canStepBack(const ReplayPlayer& player);
bool canStepForward(const ReplayPlayer& player);
void stepBack(ReplayPlayer& player);
void stepForward(ReplayPlayer& player);
void togglePlaying(ReplayPlayer& player);
void cycleSpeed(ReplayPlayer& player);

}  // namespace vandrel
