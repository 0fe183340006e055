/*
 * Counts ships by seat for each recorded state, then turns the counts into columns of shares.
 * Samples go in by rising tick, finishShipsTimeline then evens out their lengths, and
 * timelineShares reads the result.
 */
#include "replay/ships_timeline.h"

#include <algorithm>

namespace vandrel {

void addShipsSample(ShipsTimeline& timeline, const GameState& state) {
    ShipsSample sample{state.tick, std::vector<int64_t>(kMaxSeat + 1, 0)};
    int32_t highest = 0;
    const auto add = [&](int32_t seat, int32_t ships) {
        if (seat < 0 || seat > kMaxSeat) return;
        sample.ships[size_t(seat)] += ships;
        highest = std::max(highest, seat);
    };
    for (const Planet& p : state.planets) add(p.owner, p.ships);
    for (const Fleet& f : state.fleets) add(f.seat, f.ships);
    // Samples end at their own highest seat here, so their lengths can differ until
    // finishShipsTimeline pads them.
    sample.ships.resize(size_t(highest) + 1);
    timeline.seatCount = std::max(timeline.seatCount, highest + 1);
    timeline.samples.push_back(std::move(sample));
}

void finishShipsTimeline(ShipsTimeline& timeline) {
    for (ShipsSample& sample : timeline.samples) sample.ships.resize(size_t(timeline.seatCount), 0);
}

std::vector<std::vector<float>> timelineShares(const ShipsTimeline& timeline, int64_t firstTick, int64_t lastTick,
                                               int32_t columns) {
    std::vector<std::vector<float>> shares(size_t(std::max(columns, 0)), std::vector<float>(size_t(timeline.seatCount), 0));
    if (timeline.samples.empty()) return shares;
    const double span = double(std::max<int64_t>(lastTick - firstTick, 1));
    // Only moves forward across columns, which relies on the samples being in tick order. A slice
    // that starts before the first sample uses that sample.
    size_t sample = 0;
    for (int32_t c = 0; c < columns; ++c) {
        // For ticks 0 to 100 in 4 columns the slices start at 0, 25, 50 and 75.
        const double tick = double(firstTick) + span * c / columns;
        while (sample + 1 < timeline.samples.size() && double(timeline.samples[sample + 1].tick) <= tick) ++sample;
        const std::vector<int64_t>& ships = timeline.samples[sample].ships;
        int64_t total = 0;
        for (int64_t s : ships) total += s;
        // Leaves the column at zero rather than dividing by zero.
        if (total == 0) continue;
        for (size_t seat = 0; seat < ships.size(); ++seat) shares[size_t(c)][seat] = float(double(ships[seat]) / double(total));
    }
    return shares;
}

}  // namespace vandrel
