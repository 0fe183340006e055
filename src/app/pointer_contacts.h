// The window input hook's bookkeeping: up to two contacts (the mouse or a finger, and a second
// finger that turns the gesture into a pinch) and the queue of pointer events they make, in
// the order they happened. Positions are fractions of the client area; pinch distances are
// client pixels. Pure: the window glue feeds it.
#pragma once

#include <raylib.h>

#include <cstdint>
#include <deque>
#include <optional>

#include "ui/pointer_event.h"

namespace vandrel {

inline constexpr int64_t kMouseContact = -1;

enum class ContactPhase : int32_t { Down, Move, Up };

class PointerContacts {
public:
    // A contact went down, moved or went up at `point` (client pixels) in a client area of
    // `clientSize`. `primary` marks the contact that presses (the mouse, the first finger).
    void contact(int64_t id, ContactPhase phase, Vector2 point, bool primary, Vector2 clientSize);
    void wheel(Vector2 point, float notches, Vector2 clientSize);
    // Focus lost, the window closing: a pinch ends, a press is cancelled.
    void endGesture();
    void endPinch();

    bool primaryIsMouse() const { return primary_.active && primary_.id == kMouseContact; }
    bool primaryActive() const { return primary_.active; }
    bool pinching() const { return secondary_.active; }
    bool isPrimary(int64_t id) const { return primary_.active && primary_.id == id; }
    bool isSecondary(int64_t id) const { return secondary_.active && secondary_.id == id; }

    // Oldest first; the position is a fraction of the client area.
    std::optional<PointerEvent> take();
    bool empty() const { return queue_.empty(); }

private:
    struct Contact {
        bool active = false;
        int64_t id = 0;
        Vector2 point = {};
    };

    void push(PointerEventType type, Vector2 fraction, float value);
    void pushPinch(PointerEventType type);

    Contact primary_;
    Contact secondary_;
    Vector2 clientSize_ = {1, 1};
    std::deque<PointerEvent> queue_;
};

}  // namespace vandrel
