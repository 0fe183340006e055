// parseMapCode on any text. A listing code reads only in its canonical form, so it must
// write back byte for byte; every map read must round-trip (map_checks.h).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "map_checks.h"

using namespace vandrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto map = parseMapCode(text);
    if (!map) return 0;
    if (!map->generated) fuzz::require(map->code() == text, "a listing code is canonical");
    fuzz::requireRoundTrips(*map);
    return 0;
}
