// Pieces of the map-code text form shared by map codes and state snapshots:
// the strict number syntax, the two alphabets and the hazard field text "H,...".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/records.h"

namespace vandrel {

// Signed decimal: optional "-", digits, no leading zero unless "0", never "-0",
// magnitude at most 4294967295.
std::optional<int64_t> parseCodeNumber(std::string_view text);
// Same, then limited to [lo, hi].
std::optional<int32_t> parseCodeNumberIn(std::string_view text, int64_t lo, int64_t hi);

// The pieces between separators; n separators give n + 1 pieces, empty ones included.
std::vector<std::string_view> splitAt(std::string_view text, char separator);

bool inNameAlphabet(std::string_view text);
bool inIdAlphabet(std::string_view text);
// 1..maxLength characters of the name alphabet, not beginning or ending with "~".
bool isCodeName(std::string_view text, size_t maxLength);

std::string spacesToTildes(std::string_view text);
std::string tildesToSpaces(std::string_view text);

std::string fieldText(const HazardField& field);
std::optional<HazardField> parseFieldText(std::string_view text);

}  // namespace vandrel
