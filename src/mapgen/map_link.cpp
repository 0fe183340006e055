/*
 * Builds share links and reads maps back from links or bare codes. Surrounding blanks and at most
 * one known prefix are removed, and all that remains goes to parseMapCode, which decides whether
 * it is valid.
 */
#include <array>
#include <string>

#include "mapgen/map_spec.h"

#ifndef VANDREL_PUBLIC_WEB_HOST
#error "VANDREL_PUBLIC_WEB_HOST must name the public web host"
#endif

namespace vandrel {

namespace {

// Leaves 128 characters for prefix and blanks beyond the 3000 that a listing code may have, so the
// two limits should change together. It applies before trimming.
constexpr size_t kMaxLinkLength = 3128;
constexpr std::string_view kWebHost = VANDREL_PUBLIC_WEB_HOST;
constexpr std::string_view kMapQueryPath = "/Vandrel/?map=";

bool isLinkSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isLinkSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isLinkSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string webPrefix(std::string_view scheme) {
    std::string prefix(scheme);
    prefix += kWebHost;
    prefix += kMapQueryPath;
    return prefix;
}

const std::array<std::string, 4>& linkPrefixes() {
    static const std::array<std::string, 4> prefixes = {
        std::string("vandrel://map/"),
        webPrefix("https://"),
        webPrefix("https://www."),
        std::string("http://127.0.0.1:47832/Vandrel/?map="),
    };
    return prefixes;
}

}  // namespace

// Index 1 is the https form without www, so the order of entries in linkPrefixes matters here.
std::string MapSpec::shareLink() const { return linkPrefixes()[1] + code(); }

std::optional<MapSpec> parseMapLink(std::string_view text) {
    if (text.size() > kMaxLinkLength) return std::nullopt;
    std::string_view rest = trimmed(text);
    if (rest.empty()) return std::nullopt;
    for (const std::string& prefix : linkPrefixes()) {
        if (rest.starts_with(prefix)) {
            rest.remove_prefix(prefix.size());
            break;
        }
    }
    return parseMapCode(rest);
}

}  // namespace vandrel
