// The map-code tool on any standard input: what it prints is a canonical listing code of
// the same map as its first line, and printing that listing gives it back unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "map_checks.h"
#include "tools/mapcode/mapcode_tool.h"

using namespace vandrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto printed = runMapcodeTool(input);
    if (!printed) return 0;
    const std::string_view line = input.substr(0, input.find('\n'));
    const auto map = parseMapCode(line);
    fuzz::require(map.has_value() && map->code() == line, "only a canonical code is accepted");
    fuzz::require(*printed == map->listingCode(), "the listing of the first line is printed");
    fuzz::require(printed->find('\n') == std::string::npos, "no line feed is printed");
    fuzz::require(runMapcodeTool(*printed) == printed, "a printed listing prints back unchanged");
    return 0;
}
