// A few fixed maps for the storage tests: generated ones and stored (listing code) ones.
#pragma once

#include <vector>

#include "mapgen/map_spec.h"

namespace vandrel::test {

inline MapSpec generatedMap(uint32_t seed, int32_t planets = 7) {
    MapSettings settings = defaultMapSettings();
    settings.seed = seed;
    settings.planetCount = planets;
    return MapSpec::fromSettings(settings);
}

// The same galaxy as the generated map, kept as its planet listing.
inline MapSpec storedMap(uint32_t seed, int32_t planets = 7) {
    return *parseMapCode(generatedMap(seed, planets).listingCode());
}

// The maps the crash-safety writer saves.
inline std::vector<MapSpec> writerMaps() {
    return {generatedMap(11), generatedMap(12), generatedMap(13, 24), storedMap(21),
            storedMap(22, 40)};
}

}  // namespace vandrel::test
