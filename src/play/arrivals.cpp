/*
 * Adds up the predicted landings at a planet and puts arrival times and seats into the words the
 * HUD shows. Seat 1 is the own seat in the local numbering; seatName goes through serverSeat when
 * it has to show the server's number instead.
 */
#include "play/arrivals.h"

#include <algorithm>
#include <map>

#include "play/fleet_geometry.h"

namespace vandrel {

std::vector<ArrivalGroup> arrivalGroups(Match& match, int32_t planet) {
    // The key order, time and then seat, becomes the order of the result. Fleets of 5 and 7 ships
    // from seat 2 that land in 3 turns share a key and give one group of 12.
    std::map<std::pair<int64_t, int32_t>, int64_t> sums;
    double t = displayTime(match);
    GameState& state = match.state;
    for (size_t i = 0; i < state.fleets.size(); ++i) {
        const Fleet& fleet = state.fleets[i];
        // A negative planet is turned away before the cast, which would make -1 the largest
        // uint64_t.
        if (planet < 0 || fleet.target != uint64_t(planet)) continue;
        int32_t ships = state.predictedArrivalShips(i);
        if (ships < 1) continue;
        sums[{fleetTimeLeft(state, fleet, t), fleet.seat}] += ships;
    }
    std::vector<ArrivalGroup> groups;
    groups.reserve(sums.size());
    for (const auto& [key, ships] : sums) groups.push_back({key.first, key.second, ships});
    return groups;
}

std::string arrivalTimeName(MatchMode mode, int64_t time) {
    if (time == 0) return "Now";
    if (mode == MatchMode::TurnBased)
        return time == 1 ? "Next turn" : std::string("In ").append(std::to_string(time)).append(" turns");
    return std::string("In ").append(std::to_string(time)).append("s");
}

std::optional<int32_t> anchorPlanet(const PlayView& playView) {
    if (!playView.selection.empty()) return playView.selection.back();
    return playView.infoPlanet;
}

// With ownServerSeat 3, seat 1 gives 3, seat 3 gives 1 and seat 2 stays 2. The swap is its own
// inverse.
int32_t serverSeat(const Match& match, int32_t seat) {
    if (match.ownServerSeat == 0) return seat;
    if (seat == 1) return match.ownServerSeat;
    if (seat == match.ownServerSeat) return 1;
    return seat;
}

std::string seatName(const Match& match, int32_t seat) {
    static const char* const names[] = {"Neutral", "You", "Orange", "Violet", "Green", "Pink", "Blue"};
    if (seat == 1) return "You";
    bool online = match.serverDriven() || match.ownServerSeat != 0;
    if (!online && seat >= 0 && seat <= 6) return names[seat];
    if (seat == 0) return names[0];
    std::string name = "P";
    name += std::to_string(serverSeat(match, seat));
    return name;
}

}  // namespace vandrel
