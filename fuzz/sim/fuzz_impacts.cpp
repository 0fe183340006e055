// readImpacts on any text against a fixed five-planet state at tick 100. Byte 0 picks the
// reader's own seat (-1 to 60), byte 1 the tick after which impacts are kept (-20 to 235).
// A successful read must write back to a text that reads to the same list.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_state_checks.h"
#include "sim/snapshot.h"

using namespace vandrel;

namespace {

GameState fixedState() {
    std::vector<Planet> planets;
    for (int i = 0; i < 5; ++i) planets.push_back({"P" + std::to_string(i), i * 100, 0, i % 3, 10, 1});
    GameState s(MatchMode::TurnBased, Difficulty::Medium, std::move(planets), {});
    s.tick = 100;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const GameState state = fixedState();
    if (size < 2) return 0;
    const int32_t ownSeat = int32_t(data[0] % 62) - 1;
    const int64_t afterTick = int64_t(data[1]) - 20;
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);

    const auto read = readImpacts(text, state, ownSeat, afterTick);
    if (!read) {
        fuzz::require(!read.error.empty(), "a failed read names its error");
        return 0;
    }
    for (const Impact& impact : *read.value) {
        const Fleet& f = impact.fleet;
        fuzz::require(f.arrivalTick > afterTick && f.arrivalTick <= state.tick, "kept impacts lie in the window");
        fuzz::require(f.seat >= 1 && f.seat <= 59 && impact.previousOwner >= 0 && impact.previousOwner <= 59,
                      "seats in range");
        fuzz::require(f.source < 5 && f.target < 5 && f.ships > 0 && f.launchTick >= 0 &&
                          f.launchTick < f.arrivalTick,
                      "impact fields in range");
    }
    const std::string written = writeImpacts(*read.value);
    const auto again = readImpacts(written, state, 1, afterTick);
    fuzz::require(again.value.has_value(), "a written impact list reads back");
    fuzz::require(*again.value == *read.value, "read back to the same impacts");
    return 0;
}
