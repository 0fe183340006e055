/*
 * Edits a UTF-8 string in place by whole characters, so neither the byte limit nor Backspace can
 * leave part of one behind.
 */
#include "ui/text_entry.h"

#include <cstdint>

namespace vandrel {

namespace {

// Puts the high bits in a lead byte and six bits in each byte after it: 0xE9 becomes 0xC3 0xA9.
void appendUtf8(std::string& out, int codepoint) {
    const uint32_t c = uint32_t(codepoint);
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

bool printable(int codepoint) { return codepoint > 31 && codepoint != 127 && codepoint <= 0x10FFFF; }

bool typeCharacter(std::string& text, int codepoint, const TextEntryRules& rules) {
    // A given accepts function replaces the printable test rather than adding to it.
    if (!(rules.accepts ? rules.accepts(codepoint) : printable(codepoint))) return false;
    std::string bytes;
    appendUtf8(bytes, codepoint);
    // Counts bytes, not characters: with a limit of 4 and 3 bytes held, a two-byte character is
    // refused whole.
    if (text.size() + bytes.size() > rules.limitBytes) return false;
    text += bytes;
    return true;
}

// Drops the trailing continuation bytes (10xxxxxx) first, then the lead or ASCII byte; empty text
// stays empty.
void eraseCharacter(std::string& text) {
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty()) text.pop_back();
}

void applyTyping(std::string& text, const Typing& typing, const TextEntryRules& rules) {
    for (const int c : typing.characters) typeCharacter(text, c, rules);
    for (int erase = typing.keys.erase; erase > 0 && !text.empty(); --erase) eraseCharacter(text);
}

}  // namespace vandrel
