// A stable order by tick for the lists of fleets and events the simulation and the rivals
// keep. Their ticks lie a few hundred at most ahead of the clock, so counting per tick orders
// them in linear time; a comparison sort is the fallback for a list spread over more ticks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace vandrel {

// `ordered` becomes `items` sorted by tickOf(item), items of equal ticks in their given order.
// `counts` is working space kept by the caller.
template <class T, class TickOf>
void orderByTick(const std::vector<T>& items, std::vector<T>& ordered, std::vector<uint32_t>& counts,
                 TickOf tickOf) {
    ordered.resize(items.size());
    if (items.empty()) return;
    int64_t first = tickOf(items.front()), last = first;
    for (const T& item : items) {
        first = std::min(first, tickOf(item));
        last = std::max(last, tickOf(item));
    }
    const uint64_t span = uint64_t(last) - uint64_t(first);
    if (span > 4 * items.size() + 1024) {
        std::copy(items.begin(), items.end(), ordered.begin());
        std::stable_sort(ordered.begin(), ordered.end(),
                         [&](const T& a, const T& b) { return tickOf(a) < tickOf(b); });
        return;
    }
    counts.assign(size_t(span) + 1, 0);
    for (const T& item : items) ++counts[size_t(uint64_t(tickOf(item)) - uint64_t(first))];
    uint32_t placed = 0;
    for (uint32_t& n : counts) placed += std::exchange(n, placed);
    for (const T& item : items) ordered[counts[size_t(uint64_t(tickOf(item)) - uint64_t(first))]++] = item;
}

}  // namespace vandrel
