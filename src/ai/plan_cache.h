// What one Hard rival's call keeps from plan to plan. Between two plans only the rival's own
// launches change the state, so most of what a plan worked out still holds for the next one:
// travel times always, route losses and landing predictions while the new fleets cross no
// field, and a target's whole evaluation while everything it read is unchanged.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ai/projection.h"
#include "sim/game_state.h"

namespace vandrel {

// One target's evaluation: what its walk over the candidates read and decided, and the attack
// it proposed. A later plan replays the walk from these records instead of redoing it.
struct TargetMemo {
    struct Examined {
        uint64_t source = 0;
        int32_t offer = 0;           // the candidate's spare ships
        uint32_t lossesVersion = 0;  // of the route's losses it used
        bool ignored = false;        // the whole offer would have been lost
        int64_t need = 0;
        int64_t required = 0;        // need plus margin, when need is 1 or more
        int32_t ships = 0;           // the fleet it chose
    };
    bool valid = false;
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

    // The seat's planets other than the target as probes towards it (no ships yet), sorted by
    // arrival, stably. The seat's planets stay its own for the whole call.
    std::span<const Fleet> sourcesByArrival(uint64_t target);
    // The losses of a probe launched now from one of the seat's planets to the target (ships
    // do not matter), and a version that changes whenever they do.
    const ProbeLosses& probeLosses(const Fleet& probe, uint32_t* version = nullptr);
    // Per planet, the fleets in flight towards it with their predicted landing ships, each
    // list sorted by arrival, stably.
    const std::vector<std::vector<Fleet>>& incoming();
    // Called after the fleets from index `firstNew` on were launched by the seat.
    void launched(size_t firstNew);

    TargetMemo& memo(uint64_t target) { return memos_[target]; }

    // Working space of the plans, kept from one plan to the next so that they allocate little.
    struct Scratch {
        std::vector<int64_t> spare;
        std::vector<Fleet> candidates;
        std::vector<Fleet> landings;
        std::vector<Fleet> chosen;
    };
    Scratch& scratch() { return scratch_; }

private:
    struct CachedLosses {
        uint32_t epoch = 0;  // 0: not computed
        uint32_t version = 0;
        ProbeLosses losses;
    };
    size_t ownPair(uint64_t source, uint64_t target) const { return size_t(ownIndex_[source]) * count_ + target; }
    void rebuildIncoming();

    GameState& state_;
    int32_t seat_;
    size_t count_;
    std::vector<int32_t> ownIndex_;  // per planet, its place among the seat's planets, or -1
    size_t ownCount_ = 0;
    std::vector<CachedLosses> losses_;  // per (own source, target)
    std::vector<const Route*> routes_;  // looked up once; routeCache entries never move
    ProbeLosses fresh_;
    std::vector<std::vector<Fleet>> incoming_;
    std::vector<uint32_t> byArrival_;  // every fleet's index, sorted by arrival, stably
    std::vector<uint32_t> fleetOrder_;
    std::vector<int32_t> landingShips_;
    std::vector<uint32_t> targetCounts_;
    bool incomingStale_ = true;
    uint32_t epoch_ = 1;
    uint32_t lastFieldEpoch_ = 0;  // the last epoch in which a launch crossed a field
    std::vector<TargetMemo> memos_;
    std::vector<Fleet> sources_;  // per target, ownCount_ places, the first sourceCount_[target] used
    std::vector<uint32_t> sourceCount_;
    std::vector<bool> sourcesKnown_;
    Scratch scratch_;
};

void sortByArrival(std::span<Fleet> list);
bool arrivesEarlier(const Fleet& a, const Fleet& b);

}  // namespace vandrel
