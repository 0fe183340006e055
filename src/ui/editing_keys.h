// What a text entry receives this frame, taken from raylib's queues of typed characters and
// pressed keys. Every text entry reads its typing through takeTyping.
#pragma once

#include <vector>

namespace vandrel {

struct EditingKeys {
    int erase = 0;       // Backspace presses, held repeats included
    bool enter = false;  // Enter or keypad Enter
};

// The queue also holds a key pressed and released between two frames, which the key state
// alone would miss while the loop waits for input. Empties the queue.
EditingKeys takeEditingKeys();

struct Typing {
    std::vector<int> characters;  // code points, in the order typed
    EditingKeys keys;
};
// This frame's typed characters and editing keys. Empties both queues, so a text entry that
// takes them leaves nothing for one under it.
Typing takeTyping();

}  // namespace vandrel
