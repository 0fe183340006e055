/*
 * Loops on each raylib queue until it returns 0, the sign that it is empty, so one call collects
 * all the waiting input.
 */
#include "ui/editing_keys.h"

#include <raylib.h>

namespace vandrel {

EditingKeys takeEditingKeys() {
    EditingKeys keys;
    // A held repeat adds at most one erase per call, while the loop below counts each queued
    // press.
    keys.erase = IsKeyPressedRepeat(KEY_BACKSPACE) ? 1 : 0;
    for (int key = GetKeyPressed(); key != 0; key = GetKeyPressed()) {
        if (key == KEY_BACKSPACE) ++keys.erase;
        if (key == KEY_ENTER || key == KEY_KP_ENTER) keys.enter = true;
    }
    return keys;
}

Typing takeTyping() {
    Typing typing;
    for (int c = GetCharPressed(); c != 0; c = GetCharPressed()) typing.characters.push_back(c);
    typing.keys = takeEditingKeys();
    return typing;
}

}  // namespace vandrel
