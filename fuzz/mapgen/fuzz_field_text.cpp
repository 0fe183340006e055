// parseFieldText on any text: the reader is strict, so a field that reads writes back to
// exactly the same text, and every value lies in its range.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "map_checks.h"
#include "sim/code_text.h"

using namespace vandrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto field = parseFieldText(text);
    if (!field) return 0;
    fuzz::require(fieldText(*field) == text, "a field text is canonical");
    fuzz::require(field->radius >= 1 && field->radius <= 1024, "radius in range");
    fuzz::require(field->coreRadius >= 0 && field->coreRadius <= field->radius, "core inside");
    fuzz::require(field->pull != 0 || field->coreRadius != 0 || field->loss != 0, "the field does something");
    return 0;
}
