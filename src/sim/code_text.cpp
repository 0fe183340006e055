/*
 * Turns a hazard field into comma-separated text and back, using strict number, alphabet and
 * splitting helpers. Parsing checks each piece and returns nothing on a bad one, so no half-filled
 * field gets out. Names are written with "~" for spaces. The pieces from splitAt are views into
 * the caller's text, which must outlive them.
 */
#include "sim/code_text.h"

#include <array>
#include <vector>

namespace vandrel {

std::optional<int64_t> parseCodeNumber(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    if (i == text.size()) return std::nullopt;
    // Each number has one accepted spelling: "0" passes, while "-0", "-05" and "007" are refused.
    if (text[i] == '0' && (negative || text.size() - i > 1)) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after every digit, so value is at most 4294967295 before the next multiplication
        // and int64_t cannot overflow, however long the text.
        if (value > 4294967295LL) return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<int32_t> parseCodeNumberIn(std::string_view text, int64_t lo, int64_t hi) {
    const auto value = parseCodeNumber(text);
    if (!value || *value < lo || *value > hi) return std::nullopt;
    // The cast keeps the value only while lo and hi lie within int32_t, since parseCodeNumber
    // accepts up to 4294967295.
    return int32_t(*value);
}

namespace {
bool isAsciiAlnum(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
}  // namespace

std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        // After a trailing separator start equals text.size(), which substr accepts, so "a," gives
        // "a" and an empty piece.
        start = end + 1;
    }
}

bool inNameAlphabet(std::string_view text) {
    for (char c : text)
        if (!isAsciiAlnum(c) && c != '~' && c != '-' && c != '_') return false;
    return true;
}

bool inIdAlphabet(std::string_view text) {
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

bool isCodeName(std::string_view text, size_t maxLength) {
    return !text.empty() && text.size() <= maxLength && inNameAlphabet(text) &&
           text.front() != '~' && text.back() != '~';
}

std::string spacesToTildes(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == ' ') c = '~';
    return out;
}

std::string tildesToSpaces(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '~') c = ' ';
    return out;
}

// Writes ten pieces in the order parseFieldText reads them, so a change to either needs the same
// change in the other.
std::string fieldText(const HazardField& f) {
    std::string out = "H,";
    out += f.id;
    out += ',';
    out += spacesToTildes(f.name);
    out += ',';
    out += f.kind;
    for (int32_t v : {f.x, f.y, f.radius, f.pull, f.coreRadius, f.loss}) {
        out += ',';
        out += std::to_string(v);
    }
    return out;
}

std::optional<HazardField> parseFieldText(std::string_view text) {
    const auto parts = splitAt(text, ',');
    if (parts.size() != 10 || parts[0] != "H") return std::nullopt;
    HazardField f;
    if (parts[1].empty() || parts[1].size() > 32 || !inIdAlphabet(parts[1])) return std::nullopt;
    f.id = std::string(parts[1]);
    if (!isCodeName(parts[2], 32)) return std::nullopt;
    f.name = tildesToSpaces(parts[2]);
    if (parts[3] != "asteroids" && parts[3] != "vortex") return std::nullopt;
    f.kind = std::string(parts[3]);
    const auto x = parseCodeNumberIn(parts[4], -8192, 8192);
    const auto y = parseCodeNumberIn(parts[5], -8192, 8192);
    const auto radius = parseCodeNumberIn(parts[6], 1, 1024);
    const auto pull = parseCodeNumberIn(parts[7], 0, 100);
    if (!x || !y || !radius || !pull) return std::nullopt;
    // The core may fill the field but not exceed it, so the radius must be known valid before it
    // serves as the upper bound.
    const auto core = parseCodeNumberIn(parts[8], 0, *radius);
    const auto loss = parseCodeNumberIn(parts[9], 0, 100);
    if (!core || !loss) return std::nullopt;
    // At least one of pull, core and loss must be above zero: "H,a,A,vortex,0,0,50,0,0,0" passes
    // every range check and is refused here.
    if (*pull == 0 && *core == 0 && *loss == 0) return std::nullopt;
    f.x = *x;
    f.y = *y;
    f.radius = *radius;
    f.pull = *pull;
    f.coreRadius = *core;
    f.loss = *loss;
    return f;
}

}  // namespace vandrel
