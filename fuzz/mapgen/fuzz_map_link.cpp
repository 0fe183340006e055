// parseMapLink on any text: a map read from a link opens again from its own code and
// from its share link, and round-trips (map_checks.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "map_checks.h"

using namespace vandrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto map = parseMapLink(text);
    if (!map) return 0;
    fuzz::require(parseMapLink(map->code()) == map, "the bare code opens the same map");
    fuzz::require(parseMapLink(map->shareLink()) == map, "the share link opens the same map");
    fuzz::requireRoundTrips(*map);
    return 0;
}
