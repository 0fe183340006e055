// The fleets coming to a planet, grouped by when they land and by seat, for the arrivals
// summary and panel; and the names the HUD gives to seats and arrival times.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "play/play_view.h"

namespace vandrel {

struct ArrivalGroup {
    int64_t time = 0;  // turns left (turn-based) or seconds left (real time)
    int32_t seat = 0;
    int64_t ships = 0;  // predicted to land
};

// Every fleet targeting the planet that will land with at least one ship, summed per time
// and seat, ordered by time and then seat.
std::vector<ArrivalGroup> arrivalGroups(Match& match, int32_t planet);

// "Now", "Next turn", "In 3 turns", "In 4s".
std::string arrivalTimeName(MatchMode mode, int64_t time);

// The planet the HUD reports on: the last selected planet, or else the info planet.
std::optional<int32_t> anchorPlanet(const PlayView& playView);

// "You", "Neutral", "Orange", ... ; seats beyond the fixed names, and every seat in online
// play, are "P" and their server seat.
std::string seatName(const Match& match, int32_t seat);

// The seat number the server knows a seat by (the own seat and ownServerSeat trade places).
int32_t serverSeat(const Match& match, int32_t seat);

}  // namespace vandrel
