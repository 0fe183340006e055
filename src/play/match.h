// The record the play screen keeps for the match on screen; the main menu shows one behind
// itself too (the background match).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "mapgen/map_spec.h"
#include "play/app_screen.h"
#include "play/celebration_state.h"
#include "play/online_link.h"
#include "replay/replay_recorder.h"
#include "sim/game_state.h"

namespace vandrel {

// An automatic order: the source keeps `keep` ships and sends its surplus to the targets.
struct AutoOrder {
    int32_t keep = 0;
    int32_t peak = 0;  // highest garrison seen
    std::vector<int32_t> targets;
};

struct OrderBook {
    std::map<int32_t, AutoOrder> orders;  // by source planet index
    int64_t lastTick = -1;                // the tick the orders last acted on
};

// A recent landing being shown on the galaxy.
struct ImpactNotice {
    Impact impact;
    float age = 0;  // seconds
};

struct Match {
    GameState state;
    ReplayRecorder recorder;
    bool replaySaved = false;  // the replay of this match has been saved
    std::optional<MapSpec> map;
    int32_t mapSaveState = 0;  // 0 not saved yet, 1 saved, 2 the last save failed
    OrderBook orderBook;
    bool canResume = false;
    bool paused = false;
    int32_t campaignUniverse = 0;
    int32_t campaignLevel = 0;
    bool isCampaign = false;
    bool campaignReported = false;  // the won level has been recorded
    Celebration celebration;
    bool viewResetPending = true;  // a new match: the camera and the play view start afresh
    std::vector<ImpactNotice> notices;
    std::optional<GameState> pendingState;  // present exactly while a server drives the match
    int32_t ownServerSeat = 0;
    double displayLag = 0;
    OnlineLink online;  // the room the match is played in, if any

    // A new local match on the map; the override, when given, replaces its difficulty.
    explicit Match(const MapSpec& map, std::optional<Difficulty> difficultyOverride = std::nullopt);
    // A new local match from a starting state of its own, with no map behind it.
    explicit Match(GameState start);
    // No map and no recording: a match whose state its owner puts in (a replay's display).
    Match() = default;

    bool serverDriven() const { return pendingState.has_value(); }
    // An online match whose player has committed this turn or has no seat left to play.
    bool onlineCommitted() const {
        return online.present && (online.ownFlag || online.awaiting || !online.active) && !online.live;
    }
};

// The match behind the menus: a freshly generated galaxy of the default settings.
Match makeBackgroundMatch();

// Whether the match on the play screen changes from frame to frame by itself (its clock runs, a
// turn resolves or landing notices are fading), so the run loop must not sleep.
bool matchIsMoving(const Match& match, AppScreen screen);

}  // namespace vandrel
