// Choosing a new home seat: the eligible planet farthest from every owned one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "sim/records.h"

namespace vandrel {

// Among the planets for which eligible(index) holds, the one whose smallest squared
// distance to any owned planet is largest; the first in list order wins a tie.
template <class Eligible>
std::optional<size_t> farthestFromOwned(const std::vector<Planet>& planets, Eligible eligible) {
    std::optional<size_t> best;
    int64_t bestDistance = -1;
    for (size_t i = 0; i < planets.size(); ++i) {
        if (!eligible(i)) continue;
        int64_t nearestOwned = std::numeric_limits<int64_t>::max();
        for (const Planet& other : planets) {
            if (other.owner == 0) continue;
            const int64_t dx = int64_t(planets[i].x) - other.x;
            const int64_t dy = int64_t(planets[i].y) - other.y;
            const int64_t distance = dx * dx + dy * dy;
            if (distance < nearestOwned) nearestOwned = distance;
        }
        if (nearestOwned > bestDistance) {
            bestDistance = nearestOwned;
            best = i;
        }
    }
    return best;
}

}  // namespace vandrel
