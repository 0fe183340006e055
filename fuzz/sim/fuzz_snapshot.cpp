// readSnapshot on any text. Byte 0 picks the reader's own seat (-1 to 60, so invalid ones too),
// byte 1 the mode and an optional fleet limit; the rest is the text. A successful read must
// write back to a text that reads to the same state, and the rules must run on that state.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_state_checks.h"
#include "sim/snapshot.h"

using namespace vandrel;

namespace {

void playSomeTicks(GameState state) {
    for (size_t i = 0; i < state.fleets.size(); ++i) {
        const int32_t predicted = state.predictedArrivalShips(i);
        fuzz::require(predicted >= 0 && predicted <= state.fleets[i].ships, "prediction within the fleet");
        const int32_t estimated = state.estimatedArrivalShips(state.fleets[i]);
        fuzz::require(estimated >= 0 && estimated <= state.fleets[i].ships, "estimate within the fleet");
        if (!state.fields.empty()) {
            const Route& r = state.route(state.fleets[i].source, state.fleets[i].target);
            fuzz::require(!r.points.empty() && r.points.size() == r.distances.size(), "route shape");
            fuzz::require(r.travelTicks >= 1, "route takes a tick");
            pointAlongRoute(r, 0.5);
        }
    }
    std::vector<Impact> impacts;
    for (int t = 0; t < 30 && !state.fleets.empty(); ++t) {
        state.stepTick(impacts);
        for (const Planet& p : state.planets) fuzz::require(p.ships >= 0, "garrison never negative");
        for (const Fleet& f : state.fleets) fuzz::require(f.ships > 0, "fleets in flight have ships");
    }
    fuzz::require(!state.localDefeated, "a remote state never defeats the local player");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int32_t ownSeat = int32_t(data[0] % 62) - 1;
    const MatchMode mode = (data[1] & 1) ? MatchMode::RealTime : MatchMode::TurnBased;
    std::optional<int64_t> fleetLimit;
    if (data[1] & 2) fleetLimit = int64_t(data[1] >> 2);
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);

    const auto read = readSnapshot(text, ownSeat, mode, fleetLimit);
    if (!read) {
        fuzz::require(!read.error.empty(), "a failed read names its error");
        return 0;
    }
    const GameState& state = *read.value;
    fuzz::require(state.remote && state.planets.size() >= 3 && state.planets.size() <= 60, "state shape");
    fuzz::require(state.tick <= kMaxReadTick, "tick within bounds");

    const std::string written = writeSnapshot(state);
    const auto again = readSnapshot(written, 1, mode, fleetLimit);
    fuzz::require(again.value.has_value(), "a written snapshot reads back");
    fuzz::require(fuzz::sameSnapshotContent(*again.value, state), "read back to the same state");
    fuzz::require(writeSnapshot(*again.value) == written, "written again to the same text");

    playSomeTicks(state);
    return 0;
}
