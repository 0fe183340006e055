// One line of typed text, as every screen that takes typing edits it: the characters the
// entry accepts are added while they fit, Backspace takes the last character away.
#pragma once

#include <cstddef>
#include <string>

#include "ui/editing_keys.h"

namespace vandrel {

struct TextEntryRules {
    size_t limitBytes = 0;                // the text's longest length, in UTF-8 bytes
    bool (*accepts)(int codepoint) = nullptr;  // none: every printable character
};

// Adds the character, UTF-8 encoded, when accepted and it fits; true when it was added.
bool typeCharacter(std::string& text, int codepoint, const TextEntryRules& rules);
// Takes the last character (all its UTF-8 bytes) away.
void eraseCharacter(std::string& text);
// The typing applied: its characters, then its Backspaces.
void applyTyping(std::string& text, const Typing& typing, const TextEntryRules& rules);
// A character that is printed: not a control character and a valid code point.
bool printable(int codepoint);

}  // namespace vandrel
