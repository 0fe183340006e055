// Reading the text of a server reply: words split on blanks, lines split on line feeds, and the
// strict 32-bit integer field. The layout readers of each channel are built on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vandrel {

// Blank, tab, carriage return, line feed, vertical tab and form feed separate words.
bool isWordSeparator(char c);
std::vector<std::string_view> splitWords(std::string_view text);
// A signed decimal number ("-" or "+" allowed, digits only) that fits in 32 bits.
std::optional<int32_t> parseInt32(std::string_view word);
// The same rule for 64 bits.
std::optional<int64_t> parseInt64(std::string_view word);

// A cursor over a reply text. Words may be taken across line breaks, or a line taken whole.
class ServerReply {
public:
    explicit ServerReply(std::string_view text) : text_(text) {}

    // The next word, crossing line breaks; none at the end of the text.
    std::optional<std::string_view> word();
    // The rest of the current line (without its line feed); none at the end of the text.
    std::optional<std::string_view> line();
    // Every word left, across line breaks.
    std::vector<std::string_view> remainingWords();
    bool atEnd() const { return pos_ >= text_.size(); }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace vandrel
