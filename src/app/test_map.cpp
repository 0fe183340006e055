/*
 * Reads the variable anew at each call; unset gives nullopt, otherwise parseMapCode decides.
 */
#include "app/test_map.h"

#include <cstdlib>

namespace vandrel {

std::optional<MapSpec> testMap() {
    const char* code = std::getenv("VANDREL_TEST_MAP");
    if (code == nullptr) return std::nullopt;
    return parseMapCode(code);
}

}  // namespace vandrel
