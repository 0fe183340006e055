// How many ships each selected planet would send with the current fleet controls. Computed
// afresh whenever needed: for sending, for the garrison numbers and for the "Send" total.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "play/play_view.h"

namespace vandrel {

struct SendAmounts {
    // M: the largest garrison among the selected planets (in Auto mode also the peaks of
    // their automatic orders).
    int32_t largest = 0;
    // K: in Auto mode, the keep of the first selected planet with an automatic order.
    std::optional<int32_t> keep;
    // A: the ships the largest garrison would send.
    int32_t amount = 0;
    // By planet index; 0 for planets that are not selected.
    std::vector<int32_t> perPlanet;
    int64_t total = 0;

    // R: what the largest garrison keeps back.
    int32_t reserve() const { return largest - amount; }
    int32_t from(int32_t planet) const {
        return planet >= 0 && size_t(planet) < perPlanet.size() ? perPlanet[size_t(planet)] : 0;
    }
};

SendAmounts sendAmounts(const Match& match, const PlayView& playView);

// round(value) with halves away from zero.
int64_t roundHalfAway(double value);

}  // namespace vandrel
