// Choosing new home seats: each on the eligible planet farthest from every owned one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "sim/records.h"

namespace vandrel {

// Seats placed one after another, each on the eligible planet whose smallest squared
// distance to any owned planet is largest; the first in list order wins a tie. Every
// planet's smallest distance is kept and lowered only by the planet just taken, so a choice
// looks at each planet once instead of at every pair.
class FarthestSeating {
public:
    explicit FarthestSeating(const std::vector<Planet>& planets)
        : nearestOwned_(planets.size(), std::numeric_limits<int64_t>::max()) {
        for (size_t j = 0; j < planets.size(); ++j)
            if (planets[j].owner != 0) taken(planets, j);
    }

    // Among the planets for which eligible(index) holds (none of them owned), the farthest.
    template <class Eligible>
    std::optional<size_t> farthest(const std::vector<Planet>& planets, Eligible eligible) const {
        std::optional<size_t> best;
        int64_t bestDistance = -1;
        for (size_t i = 0; i < planets.size(); ++i) {
            if (!eligible(i) || nearestOwned_[i] <= bestDistance) continue;
            bestDistance = nearestOwned_[i];
            best = i;
        }
        return best;
    }

    // Planet j has become owned.
    void taken(const std::vector<Planet>& planets, size_t j) {
        for (size_t i = 0; i < planets.size(); ++i) {
            const int64_t dx = int64_t(planets[i].x) - planets[j].x;
            const int64_t dy = int64_t(planets[i].y) - planets[j].y;
            nearestOwned_[i] = std::min(nearestOwned_[i], dx * dx + dy * dy);
        }
    }

private:
    std::vector<int64_t> nearestOwned_;
};

}  // namespace vandrel
