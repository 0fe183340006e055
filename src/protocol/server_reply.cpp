/*
 * Splits reply text into words and lines and reads decimal integers from single words. A
 * ServerReply moves one position forward through the text, shared by word() and line(), so the two
 * can be mixed. Results are views into the caller's text, which must outlive them.
 */
#include "protocol/server_reply.h"

#include <charconv>

namespace vandrel {

bool isWordSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::vector<std::string_view> splitWords(std::string_view text) {
    ServerReply reply(text);
    return reply.remainingWords();
}

std::optional<int64_t> parseInt64(std::string_view word) {
    std::string_view digits = word;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    // Leading zeros cannot overflow the magnitude check; skip them so from_chars sees a
    // bounded number.
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    // 19 digits are at most 9999999999999999999, which fits in uint64_t, so the from_chars below
    // cannot overflow and its result needs no check.
    if (digits.size() > 19) return std::nullopt;
    uint64_t magnitude = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (magnitude > uint64_t(INT64_MAX) + (negative ? 1 : 0)) return std::nullopt;
    // The negation is done unsigned because the magnitude of INT64_MIN, 9223372036854775808, has
    // no positive int64_t form.
    return negative ? int64_t(0 - magnitude) : int64_t(magnitude);
}

std::optional<int32_t> parseInt32(std::string_view word) {
    const auto value = parseInt64(word);
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
    return int32_t(*value);
}

std::optional<std::string_view> ServerReply::word() {
    while (pos_ < text_.size() && isWordSeparator(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return std::nullopt;
    const size_t start = pos_;
    while (pos_ < text_.size() && !isWordSeparator(text_[pos_])) ++pos_;
    // The separator after the word is not consumed. A line() call after the last word of a line
    // therefore returns what is left of that line, possibly an empty view, and not the next line.
    return text_.substr(start, pos_ - start);
}

std::optional<std::string_view> ServerReply::line() {
    // An empty line gives an empty view, while the end of the text gives none. A final line feed
    // does not start another line: "a\n" yields "a" and then none.
    if (pos_ >= text_.size()) return std::nullopt;
    const size_t end = text_.find('\n', pos_);
    const size_t stop = end == std::string_view::npos ? text_.size() : end;
    const std::string_view result = text_.substr(pos_, stop - pos_);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    return result;
}

std::vector<std::string_view> ServerReply::remainingWords() {
    std::vector<std::string_view> words;
    while (const auto w = word()) words.push_back(*w);
    return words;
}

}  // namespace vandrel
