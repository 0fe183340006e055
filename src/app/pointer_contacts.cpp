/*
 * Turns raw contacts into an ordered queue of gesture events: the primary contact yields press,
 * move and release, and a second finger adds pinch events beside them. New events are appended
 * through push, and take removes them from the front. The last usable client size is kept, because
 * a gesture can be ended by a call that brings none.
 */
#include "app/pointer_contacts.h"

#include <cmath>

namespace vandrel {

namespace {

bool insideClient(Vector2 point, Vector2 size) {
    return point.x >= 0 && point.y >= 0 && point.x < size.x && point.y < size.y;
}

// The size is known to be positive at each call, so this does not divide by zero.
Vector2 fractionOf(Vector2 point, Vector2 size) { return {point.x / size.x, point.y / size.y}; }

}  // namespace

void PointerContacts::push(PointerEventType type, Vector2 fraction, float value) {
    // Only a move equal to the newest queued event is dropped; one at the same point after a press
    // stays.
    if (type == PointerEventType::Move && !queue_.empty()) {
        const PointerEvent& last = queue_.back();
        if (last.type == PointerEventType::Move && last.position.x == fraction.x && last.position.y == fraction.y)
            return;
    }
    queue_.push_back({type, fraction, value});
}

void PointerContacts::pushPinch(PointerEventType type) {
    const Vector2 a = primary_.point, b = secondary_.point;
    // Points (100, 100) and (400, 500) give the middle (250, 300) and the distance 500.
    const Vector2 middle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    const float distance = type == PointerEventType::PinchEnd ? 0 : std::hypot(a.x - b.x, a.y - b.y);
    push(type, fractionOf(middle, clientSize_), distance);
}

void PointerContacts::endPinch() {
    if (!secondary_.active) return;
    pushPinch(PointerEventType::PinchEnd);
    secondary_.active = false;
}

void PointerContacts::endGesture() {
    endPinch();
    if (!primary_.active) return;
    push(PointerEventType::Cancel, fractionOf(primary_.point, clientSize_), 0);
    primary_.active = false;
}

void PointerContacts::contact(int64_t id, ContactPhase phase, Vector2 point, bool primary, Vector2 clientSize) {
    // Written as a negation so that NaN is refused too; a client area without size ends whatever
    // gesture is in progress.
    if (!(clientSize.x > 0 && clientSize.y > 0)) {
        endGesture();
        return;
    }
    clientSize_ = clientSize;

    if (phase == ContactPhase::Down) {
        if (!insideClient(point, clientSize)) return;
        if (!primary) {
            // A pinch needs a finger as its primary contact; while the mouse is held, a further
            // touch is ignored.
            const bool touchPrimary = primary_.active && primary_.id != kMouseContact;
            if (touchPrimary && !secondary_.active && id != primary_.id) {
                secondary_ = {true, id, point};
                pushPinch(PointerEventType::PinchBegin);
            }
            return;
        }
        if (primary_.active) return;
        primary_ = {true, id, point};
    } else if (secondary_.active && id == secondary_.id) {
        secondary_.point = point;
        if (phase == ContactPhase::Up) {
            endPinch();
        } else {
            pushPinch(PointerEventType::PinchChange);
        }
        return;
    }

    // A primary Down has just filled primary_ above, so it passes this test and becomes the Press
    // below.
    if (!primary_.active || id != primary_.id) return;
    primary_.point = point;
    // Lifting the first finger ends the pinch before its Release; the second finger's later events
    // then match no contact and are dropped.
    if (secondary_.active) {
        if (phase == ContactPhase::Up)
            endPinch();
        else if (phase == ContactPhase::Move)
            pushPinch(PointerEventType::PinchChange);
    }
    const PointerEventType type = phase == ContactPhase::Down ? PointerEventType::Press
                                  : phase == ContactPhase::Move ? PointerEventType::Move
                                                                : PointerEventType::Release;
    push(type, fractionOf(point, clientSize), 0);
    if (phase == ContactPhase::Up) primary_.active = false;
}

void PointerContacts::wheel(Vector2 point, float notches, Vector2 clientSize) {
    if (!(clientSize.x > 0 && clientSize.y > 0)) return;
    push(PointerEventType::Wheel, fractionOf(point, clientSize), notches);
}

std::optional<PointerEvent> PointerContacts::take() {
    if (queue_.empty()) return std::nullopt;
    PointerEvent event = queue_.front();
    queue_.pop_front();
    return event;
}

}  // namespace vandrel
