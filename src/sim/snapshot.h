// The StateSnapshot and Impact list text forms.
#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/game_state.h"

namespace vandrel {

template <class T>
struct ReadResult {
    std::optional<T> value;
    std::string error;  // the fixed message when value is empty
    explicit operator bool() const { return value.has_value(); }
};

// Bounds of what a reader accepts, so that stepping, predicting and writing a state read from
// outside stays within 64-bit ticks and 32-bit travel times however long it runs: a tick up to
// the largest 32-bit value, and fleets launched at a tick of 0 or more that fly at most that long.
inline constexpr int64_t kMaxReadTick = INT32_MAX;
inline constexpr int64_t kMaxTravelTicks = INT32_MAX;

std::string writeSnapshot(const GameState& state);
// Rebuilds a remote state; seats are renumbered so that ownSeat becomes 1.
ReadResult<GameState> readSnapshot(std::string_view text, int32_t ownSeat, MatchMode mode,
                                   std::optional<int64_t> fleetLimit = std::nullopt);

std::string writeImpact(const Impact& impact);
std::string writeImpacts(const std::vector<Impact>& impacts);
// Impacts whose arrivalTick is not after afterTick are validated but left out.
ReadResult<std::vector<Impact>> readImpacts(std::string_view text, const GameState& state,
                                            int32_t ownSeat, int64_t afterTick);

int32_t renumberSeat(int32_t seat, int32_t ownSeat);

}  // namespace vandrel
