// The strict command line the console tools share: every option must be known, values are
// checked in full, and nothing is guessed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vandrel {

struct CommandLineParse;

struct OptionDef {
    std::string name;  // "--games"
    bool takesValue = true;
};

class CommandLine {
public:
    bool has(const std::string& name) const;
    // The value given to the option, when it was given.
    std::optional<std::string> value(const std::string& name) const;
    // The options given, in order.
    const std::vector<std::pair<std::string, std::string>>& given() const { return given_; }

    // Reads the value of `name`, when given, into `field`; false (with `error` set) when it is
    // not an integer in lo..hi, or not a real number in lo..hi.
    template <class T>
    bool readInteger(const std::string& name, T& field, int64_t lo, int64_t hi, std::string& error) const {
        const auto text = value(name);
        if (!text) return true;
        const auto n = parseInteger(*text, lo, hi);
        if (!n) {
            error = invalidValue(name, *text, "an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
            return false;
        }
        field = T(*n);
        return true;
    }
    bool readReal(const std::string& name, double& field, double lo, double hi, std::string& error) const;

    static std::optional<int64_t> parseInteger(const std::string& text, int64_t lo, int64_t hi);
    static std::optional<double> parseReal(const std::string& text, double lo, double hi);
    // "invalid value for --games: ten (expected ...)".
    static std::string invalidValue(const std::string& name, const std::string& text, const std::string& expected);

private:
    friend CommandLineParse parseCommandLine(const std::vector<std::string>& args, const std::vector<OptionDef>& known);
    std::vector<std::pair<std::string, std::string>> given_;
};

struct CommandLineParse {
    std::optional<CommandLine> line;
    std::string error;  // when line is empty
};

// An argument that starts with "-" and is not a negative number is an option; any unknown
// option is reported, wherever it stands, before anything else. Then: an option that takes a
// value needs one that is not an option; no option may be given twice; nothing else may stand
// on the line.
CommandLineParse parseCommandLine(const std::vector<std::string>& args, const std::vector<OptionDef>& known);

}  // namespace vandrel
