#include "ai/plan_cache.h"

#include <algorithm>

namespace vandrel {

bool arrivesEarlier(const Fleet& a, const Fleet& b) { return a.arrivalTick < b.arrivalTick; }

// A stable sort by arrival for the short lists met here, without the buffer std::stable_sort takes.
void sortByArrival(std::vector<Fleet>& list) {
    for (size_t i = 1; i < list.size(); ++i) {
        const Fleet f = list[i];
        size_t j = i;
        for (; j > 0 && arrivesEarlier(f, list[j - 1]); --j) list[j] = list[j - 1];
        list[j] = f;
    }
}

HardPlanCache::HardPlanCache(GameState& state, int32_t seat)
    : state_(state),
      seat_(seat),
      count_(state.planets.size()),
      travel_(count_ * count_, -1),
      losses_(state.fields.empty() ? 0 : count_ * count_),
      routes_(losses_.size(), nullptr),
      incoming_(count_),
      memos_(count_),
      sources_(count_),
      sourcesKnown_(count_, false) {}

const std::vector<Fleet>& HardPlanCache::sourcesByArrival(uint64_t target) {
    std::vector<Fleet>& list = sources_[target];
    if (!sourcesKnown_[target]) {
        const int64_t now = state_.tick;
        for (uint64_t s = 0; s < count_; ++s)
            if (s != target && state_.planets[s].owner == seat_)
                list.push_back({seat_, s, target, 0, now, now + travelTicks(s, target)});
        sortByArrival(list);
        sourcesKnown_[target] = true;
    }
    return list;
}

int32_t HardPlanCache::travelTicks(uint64_t source, uint64_t target) {
    int32_t& ticks = travel_[source * count_ + target];
    if (ticks < 0) ticks = state_.travelTicks(source, target);
    return ticks;
}

namespace {

bool sameLosses(const ProbeLosses& a, const ProbeLosses& b) {
    return a.lost == b.lost && std::equal(a.charges.begin(), a.charges.end(), b.charges.begin(), b.charges.end(),
                                          [](const ProbeLosses::Charge& x, const ProbeLosses::Charge& y) {
                                              return x.loss == y.loss && x.remainder == y.remainder;
                                          });
}

}  // namespace

const ProbeLosses& HardPlanCache::probeLosses(const Fleet& probe, uint32_t* version) {
    static const ProbeLosses none;
    if (version) *version = 0;
    if (state_.fields.empty()) return none;
    const size_t pair = probe.source * count_ + probe.target;
    CachedLosses& cached = losses_[pair];
    if (cached.epoch <= lastFieldEpoch_) {
        if (!routes_[pair]) routes_[pair] = &state_.route(probe.source, probe.target);
        ProbeLosses fresh = state_.probeLosses(probe, *routes_[pair]);
        if (cached.epoch == 0 || !sameLosses(fresh, cached.losses)) {
            cached.losses = std::move(fresh);
            ++cached.version;
        }
        cached.epoch = epoch_;
    }
    if (version) *version = cached.version;
    return cached.losses;
}

const std::vector<std::vector<Fleet>>& HardPlanCache::incoming() {
    if (incomingStale_) rebuildIncoming();
    return incoming_;
}

void HardPlanCache::rebuildIncoming() {
    for (std::vector<Fleet>& list : incoming_) list.clear();
    for (size_t i = 0; i < state_.fleets.size(); ++i) {
        const int32_t ships = state_.predictedArrivalShips(i);
        if (ships <= 0) continue;
        Fleet f = state_.fleets[i];
        f.ships = ships;
        incoming_[f.target].push_back(f);
    }
    for (std::vector<Fleet>& list : incoming_) sortByArrival(list);
    incomingStale_ = false;
}

void HardPlanCache::launched(size_t firstNew) {
    ++epoch_;
    bool crossesField = false;
    for (size_t i = firstNew; i < state_.fleets.size(); ++i) {
        const Fleet& f = state_.fleets[i];
        if (!state_.fields.empty() && !state_.route(f.source, f.target).crossings.empty()) crossesField = true;
    }
    if (crossesField) {
        // The new fleets' losses move the seat's shared remainders, which can change the
        // predictions of its other fleets and every probe: ask the simulation again.
        lastFieldEpoch_ = epoch_;
        ++epoch_;
        incomingStale_ = true;
        return;
    }
    if (incomingStale_) return;
    // Fleets that cross no field change no remainder: every other prediction stands, and each
    // new fleet lands with its ships (none on a route that ends in a core). Appended last, it
    // goes after every fleet arriving no later.
    for (size_t i = firstNew; i < state_.fleets.size(); ++i) {
        Fleet f = state_.fleets[i];
        if (!state_.fields.empty() && state_.route(f.source, f.target).lost) continue;
        std::vector<Fleet>& list = incoming_[f.target];
        list.insert(std::upper_bound(list.begin(), list.end(), f, arrivesEarlier), f);
    }
}

}  // namespace vandrel
