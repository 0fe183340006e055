// The editing keys of a text entry this frame, taken from raylib's queue of pressed keys.
#pragma once

namespace vandrel {

struct EditingKeys {
    int erase = 0;       // Backspace presses, held repeats included
    bool enter = false;  // Enter or keypad Enter
};

// The queue also holds a key pressed and released between two frames, which the key state
// alone would miss while the loop waits for input. Empties the queue.
EditingKeys takeEditingKeys();

}  // namespace vandrel
