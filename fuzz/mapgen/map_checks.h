// Expectations shared by the map fuzz targets; a broken one aborts the run.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "mapgen/map_spec.h"

namespace vandrel::fuzz {

inline void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "broken expectation: %s\n", what);
    std::abort();
}

// A map read from a code writes back to a code that reads as the same map, and its
// listing reads as a stored map with the same planets.
inline void requireRoundTrips(const MapSpec& map) {
    const auto again = parseMapCode(map.code());
    require(again.has_value(), "the written code reads");
    require(*again == map, "the written code reads as the same map");
    require(again->code() == map.code(), "writing is stable");

    const std::string listing = map.listingCode();
    const auto stored = parseMapCode(listing);
    require(stored.has_value(), "the listing reads");
    require(!stored->generated, "a listing is a stored map");
    require(stored->planets == map.materializePlanets(), "the listing keeps the planets");
    require(stored->fields == map.fields, "the listing keeps the fields");
    require(stored->name == map.name && stored->mode == map.mode && stored->difficulty == map.difficulty,
            "the listing keeps name, mode and difficulty");
    require(stored->code() == listing, "a listing writes back unchanged");
}

}  // namespace vandrel::fuzz
