/*
 * Splits arguments into options with values and checks numbers strictly. parseCommandLine fills a
 * CommandLine or returns an error, and the caller then reads each option by name through the typed
 * readers. Since the parser refuses repeated options, a lookup can stop at its first match.
 */
#include "tools/arena/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vandrel {

namespace {

bool looksLikeOption(const std::string& arg) {
    // "-5" and "-.5" count as values, and so does a lone "-"; "-x" and "--games" count as options.
    if (arg.size() < 2 || arg[0] != '-') return false;
    return !(std::isdigit(static_cast<unsigned char>(arg[1])) || arg[1] == '.');
}

}  // namespace

bool CommandLine::has(const std::string& name) const {
    return std::any_of(given_.begin(), given_.end(), [&](const auto& g) { return g.first == name; });
}

// An option that takes no value yields an empty string when given, which differs from the nullopt
// of one that is absent.
std::optional<std::string> CommandLine::value(const std::string& name) const {
    for (const auto& [option, text] : given_)
        if (option == name) return text;
    return std::nullopt;
}

bool CommandLine::readReal(const std::string& name, double& field, double lo, double hi, std::string& error) const {
    const auto text = value(name);
    // An absent option is no error: the field keeps what it held, so callers can set defaults
    // beforehand.
    if (!text) return true;
    const auto x = parseReal(*text, lo, hi);
    if (!x) {
        char range[96];
        std::snprintf(range, sizeof range, "a number from %g to %g", lo, hi);
        error = invalidValue(name, *text, range);
        return false;
    }
    field = *x;
    return true;
}

std::optional<int64_t> CommandLine::parseInteger(const std::string& text, int64_t lo, int64_t hi) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts neither leading spaces nor a plus sign and reports numbers too large for
    // 64 bits. Comparing ptr with end refuses trailing text such as "12x".
    if (text.empty() || ec != std::errc() || ptr != end || value < lo || value > hi) return std::nullopt;
    return value;
}

std::optional<double> CommandLine::parseReal(const std::string& text, double lo, double hi) {
    // strtod would skip leading white space, so it is refused first. The isfinite test below turns
    // away "inf", "nan" and overflowing numbers, while "1e3" passes as 1000.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value < lo || value > hi) return std::nullopt;
    return value;
}

std::string CommandLine::invalidValue(const std::string& name, const std::string& text, const std::string& expected) {
    return "invalid value for " + name + ": " + text + " (expected " + expected + ")";
}

CommandLineParse parseCommandLine(const std::vector<std::string>& args, const std::vector<OptionDef>& known) {
    const auto find = [&](const std::string& name) {
        return std::find_if(known.begin(), known.end(), [&](const OptionDef& d) { return d.name == name; });
    };
    // This pass runs before values are paired up, so "--games --bogus" reports the unknown option
    // and not a missing value.
    for (const std::string& arg : args)
        if (looksLikeOption(arg) && find(arg) == known.end()) return {std::nullopt, "unknown option " + arg};
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const auto def = find(args[i]);
        if (def == known.end()) return {std::nullopt, "unexpected argument " + args[i]};
        if (line.has(def->name)) return {std::nullopt, def->name + " is given more than once"};
        std::string value;
        if (def->takesValue) {
            if (i + 1 >= args.size() || looksLikeOption(args[i + 1])) return {std::nullopt, "missing value after " + def->name};
            // Steps over the value, so the loop does not take it for an argument of its own.
            value = args[++i];
        }
        line.given_.emplace_back(def->name, value);
    }
    return {line, ""};
}

}  // namespace vandrel
