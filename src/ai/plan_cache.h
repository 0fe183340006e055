// What one Hard rival's call keeps from plan to plan. Between two plans only the rival's own
// launches change the state, so most of what a plan worked out still holds for the next one:
// travel times always, route losses and landing predictions while the new fleets cross no
// field, and a target's whole evaluation while everything it read is unchanged.
#pragma once

#include <cstdint>
#include <vector>

#include "ai/projection.h"
#include "sim/game_state.h"

namespace vandrel {

// One target's evaluation: what it read, and the attack it proposed.
struct TargetMemo {
    struct Examined {
        uint64_t source = 0;
        int32_t offer = 0;
    };
    bool valid = false;
    uint32_t epoch = 0;        // the losses it used were current in this epoch
    Garrison start;
    std::vector<Fleet> landings;      // the target's incoming list
    bool ownedAnyway = false;         // the fleets in flight already hand it to the seat
    std::vector<Examined> examined;   // candidates the walk looked at, in order
    bool walkStopped = false;         // the walk ended at the last one, not by running out
    std::vector<Fleet> chosen;        // the proposal, empty for none
    double score = 0.0;
};

class HardPlanCache {
public:
    HardPlanCache(GameState& state, int32_t seat);

    int32_t travelTicks(uint64_t source, uint64_t target);
    // The losses of a probe launched now from source to target (ships do not matter).
    const ProbeLosses& probeLosses(const Fleet& probe);
    // Per planet, the fleets in flight towards it with their predicted landing ships, each
    // list sorted by arrival, stably.
    const std::vector<std::vector<Fleet>>& incoming();
    // Called after the fleets from index `firstNew` on were launched by the seat.
    void launched(size_t firstNew);

    TargetMemo& memo(uint64_t target) { return memos_[target]; }
    uint32_t epoch() const { return epoch_; }
    // The memo's losses are still current: no launch since crossed a field.
    bool lossesCurrent(const TargetMemo& memo) const { return memo.epoch > lastFieldEpoch_; }

private:
    struct CachedLosses {
        uint32_t epoch = 0;  // 0: not computed
        ProbeLosses losses;
    };
    void rebuildIncoming();

    GameState& state_;
    int32_t seat_;
    size_t count_;
    std::vector<int32_t> travel_;
    std::vector<CachedLosses> losses_;
    std::vector<const Route*> routes_;  // looked up once; routeCache entries never move
    std::vector<std::vector<Fleet>> incoming_;
    bool incomingStale_ = true;
    uint32_t epoch_ = 1;
    uint32_t lastFieldEpoch_ = 0;  // the last epoch in which a launch crossed a field
    std::vector<TargetMemo> memos_;
};

void sortByArrival(std::vector<Fleet>& list);
bool arrivesEarlier(const Fleet& a, const Fleet& b);

}  // namespace vandrel
