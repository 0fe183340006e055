/*
 * Turns a line holding a map code into its map's listing code, refusing a code that does not read
 * back as the very same text.
 */
#include "tools/mapcode/mapcode_tool.h"

#include "mapgen/map_spec.h"

namespace vandrel {

std::optional<std::string> listingForCodeLine(std::string_view line) {
    const auto map = parseMapCode(line);
    if (!map || map->code() != line) return std::nullopt;
    return map->listingCode();
}

std::optional<std::string> runMapcodeTool(std::string_view input) {
    size_t next = 0;
    const auto line = readCodeLine([&]() -> int {
        // Bytes from 128 up must stay positive, as a negative value means end of input.
        return next < input.size() ? int(static_cast<unsigned char>(input[next++])) : -1;
    });
    if (!line) return std::nullopt;
    return listingForCodeLine(*line);
}

}  // namespace vandrel
