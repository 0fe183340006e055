#include "ai/plan_cache.h"

#include <algorithm>

#include "sim/tick_order.h"

namespace vandrel {

bool arrivesEarlier(const Fleet& a, const Fleet& b) { return a.arrivalTick < b.arrivalTick; }

// A stable sort by arrival for the short lists met here, without the buffer std::stable_sort takes.
void sortByArrival(std::span<Fleet> list) {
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
      ownIndex_(count_, -1),
      incoming_(count_),
      memos_(count_),
      sourceCount_(count_, 0),
      sourcesKnown_(count_, false) {
    for (size_t p = 0; p < count_; ++p)
        if (state.planets[p].owner == seat) ownIndex_[p] = int32_t(ownCount_++);
    if (!state.fields.empty()) {
        losses_.resize(ownCount_ * count_);
        routes_.resize(ownCount_ * count_, nullptr);
    }
    sources_.resize(ownCount_ * count_);
}

std::span<const Fleet> HardPlanCache::sourcesByArrival(uint64_t target) {
    const std::span<Fleet> list(sources_.data() + target * ownCount_, ownCount_);
    if (!sourcesKnown_[target]) {
        const int64_t now = state_.tick;
        uint32_t n = 0;
        for (uint64_t s = 0; s < count_; ++s)
            if (s != target && ownIndex_[s] >= 0)
                list[n++] = {seat_, s, target, 0, now, now + state_.travelTicks(s, target)};
        sourceCount_[target] = n;
        sortByArrival(list.first(n));
        sourcesKnown_[target] = true;
    }
    return list.first(sourceCount_[target]);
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
    const size_t pair = ownPair(probe.source, probe.target);
    CachedLosses& cached = losses_[pair];
    if (cached.epoch <= lastFieldEpoch_) {
        if (!routes_[pair]) routes_[pair] = &state_.route(probe.source, probe.target);
        state_.probeLosses(probe, *routes_[pair], fresh_);
        if (cached.epoch == 0 || !sameLosses(fresh_, cached.losses)) {
            std::swap(cached.losses, fresh_);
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
    const std::vector<Fleet>& fleets = state_.fleets;
    if (byArrival_.size() != fleets.size()) {
        fleetOrder_.resize(fleets.size());
        for (size_t i = 0; i < fleets.size(); ++i) fleetOrder_[i] = uint32_t(i);
        orderByTick(fleetOrder_, byArrival_, targetCounts_, [&](uint32_t i) { return fleets[i].arrivalTick; });
    }
    // Taken in arrival order (fleet order among equal arrivals), every list comes out sorted.
    landingShips_.resize(fleets.size());
    targetCounts_.assign(count_, 0);
    for (size_t i = 0; i < fleets.size(); ++i) {
        landingShips_[i] = state_.predictedArrivalShips(i);
        if (landingShips_[i] > 0) ++targetCounts_[fleets[i].target];
    }
    for (size_t t = 0; t < count_; ++t) {
        incoming_[t].clear();
        incoming_[t].reserve(targetCounts_[t]);
    }
    for (uint32_t i : byArrival_) {
        if (landingShips_[i] <= 0) continue;
        Fleet f = fleets[i];
        f.ships = landingShips_[i];
        incoming_[f.target].push_back(f);
    }
    incomingStale_ = false;
}

void HardPlanCache::launched(size_t firstNew) {
    ++epoch_;
    if (byArrival_.size() == firstNew) {
        // A new fleet goes after every fleet arriving no later, all of which have lower indices.
        for (size_t i = firstNew; i < state_.fleets.size(); ++i) {
            const auto at = std::upper_bound(byArrival_.begin(), byArrival_.end(), state_.fleets[i].arrivalTick,
                                             [&](int64_t tick, uint32_t k) { return tick < state_.fleets[k].arrivalTick; });
            byArrival_.insert(at, uint32_t(i));
        }
    }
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
