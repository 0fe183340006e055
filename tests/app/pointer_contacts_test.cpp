/*
 * Feeds hand-made mouse and touch phases to a PointerContacts and compares the queue of
 * PointerEvents that comes out. Contacts go in as client pixels together with the client size of
 * that moment, and single-pointer positions come out as fractions of it. The tests make their
 * calls first and drain the queue afterwards, so a comparison covers the order and the number of
 * events. State such as pinching() follows the calls themselves and does not wait for the queue to
 * be read.
 */
#include "app/pointer_contacts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vandrel {
namespace {

// The two sides differ so that swapped axes show: x 200 of 800 and y 100 of 400 both give 0.25,
// while x divided by the height would give 0.5.
constexpr Vector2 kClient = {800, 400};

// Takes until the queue answers with an empty optional, so a second drain in the same test sees
// only what was queued after the first.
std::vector<PointerEvent> drain(PointerContacts& contacts) {
    std::vector<PointerEvent> events;
    while (std::optional<PointerEvent> event = contacts.take()) events.push_back(*event);
    return events;
}

std::vector<PointerEventType> typesOf(const std::vector<PointerEvent>& events) {
    std::vector<PointerEventType> types;
    for (const PointerEvent& event : events) types.push_back(event.type);
    return types;
}

using T = PointerEventType;

TEST(PointerContacts, ATapShorterThanAFrameKeepsItsPressAndRelease) {
    PointerContacts contacts;
    contacts.contact(kMouseContact, ContactPhase::Down, {200, 100}, true, kClient);
    contacts.contact(kMouseContact, ContactPhase::Up, {200, 100}, true, kClient);
    std::vector<PointerEvent> events = drain(contacts);
    // An ASSERT, because the lines below index into events and must not run on a shorter list.
    ASSERT_EQ(typesOf(events), (std::vector<T>{T::Press, T::Release}));
    EXPECT_FLOAT_EQ(events[0].position.x, 0.25f);
    EXPECT_FLOAT_EQ(events[0].position.y, 0.25f);
    EXPECT_FALSE(contacts.primaryActive());
}

TEST(PointerContacts, RepeatedMovesAtOnePointQueueOnce) {
    PointerContacts contacts;
    contacts.contact(kMouseContact, ContactPhase::Down, {10, 10}, true, kClient);
    contacts.contact(kMouseContact, ContactPhase::Move, {20, 10}, true, kClient);
    contacts.contact(kMouseContact, ContactPhase::Move, {20, 10}, true, kClient);
    contacts.contact(kMouseContact, ContactPhase::Move, {30, 10}, true, kClient);
    // Only the last point counts as a repeat. After 30 the pointer is back at 20, a point already
    // queued once, and that is a new Move: 20, 30, 20 make three.
    contacts.contact(kMouseContact, ContactPhase::Move, {20, 10}, true, kClient);
    EXPECT_EQ(typesOf(drain(contacts)), (std::vector<T>{T::Press, T::Move, T::Move, T::Move}));
}

TEST(PointerContacts, ASecondFingerPinchesAndLiftingItLeavesTheFirstPanning) {
    PointerContacts contacts;
    contacts.contact(7, ContactPhase::Down, {100, 100}, true, kClient);
    contacts.contact(8, ContactPhase::Down, {400, 100}, false, kClient);
    EXPECT_TRUE(contacts.pinching());
    contacts.contact(8, ContactPhase::Move, {500, 100}, false, kClient);
    // Moving the first finger during a pinch queues two events, PinchChange and then Move, so its
    // position stays current for the panning that goes on after the pinch.
    contacts.contact(7, ContactPhase::Move, {100, 400}, true, kClient);
    contacts.contact(8, ContactPhase::Up, {500, 100}, false, kClient);
    contacts.contact(7, ContactPhase::Move, {150, 400}, true, kClient);
    contacts.contact(7, ContactPhase::Up, {150, 400}, true, kClient);
    std::vector<PointerEvent> events = drain(contacts);
    ASSERT_EQ(typesOf(events), (std::vector<T>{T::Press, T::PinchBegin, T::PinchChange, T::PinchChange, T::Move,
                                               T::PinchEnd, T::Move, T::Release}));
    // Pinch events: the midpoint as fractions, the finger distance in client pixels.
    EXPECT_FLOAT_EQ(events[1].position.x, 250.0f / 800);
    EXPECT_FLOAT_EQ(events[1].position.y, 0.25f);
    EXPECT_FLOAT_EQ(events[1].value, 300);
    EXPECT_FLOAT_EQ(events[2].value, 400);
    // The fingers are now at (100, 400) and (500, 100), 400 apart across and 300 down, so the
    // distance is the root of 160000 + 90000, exactly 500.
    EXPECT_FLOAT_EQ(events[3].value, 500);
    EXPECT_FALSE(contacts.pinching());
}

// Each call after the first Down breaks one condition for a pinch or a second press, so the single
// Press must stay alone in the queue.
TEST(PointerContacts, OnlyATouchPressCanBecomeAPinch) {
    PointerContacts contacts;
    contacts.contact(kMouseContact, ContactPhase::Down, {100, 100}, true, kClient);
    contacts.contact(8, ContactPhase::Down, {400, 100}, false, kClient);  // with the mouse held
    contacts.contact(9, ContactPhase::Down, {400, 100}, true, kClient);   // a second primary
    contacts.contact(9, ContactPhase::Move, {410, 100}, true, kClient);   // not the active contact
    contacts.contact(kMouseContact, ContactPhase::Down, {300, 100}, true, kClient);  // already down
    EXPECT_EQ(typesOf(drain(contacts)), (std::vector<T>{T::Press}));
    EXPECT_FALSE(contacts.pinching());

    PointerContacts outside;
    outside.contact(3, ContactPhase::Down, {900, 100}, true, kClient);  // outside the client area
    // The Down at x 900 was refused for a client 800 wide, so this Up has no press to release and
    // queues nothing either.
    outside.contact(3, ContactPhase::Up, {900, 100}, true, kClient);
    EXPECT_TRUE(outside.empty());
}

TEST(PointerContacts, EndingTheGestureCancelsThePressAndThePinch) {
    PointerContacts contacts;
    contacts.contact(7, ContactPhase::Down, {100, 100}, true, kClient);
    contacts.contact(8, ContactPhase::Down, {300, 100}, false, kClient);
    // The pinch is closed before the press that it grew from, which gives PinchEnd and then
    // Cancel.
    contacts.endGesture();  // focus lost
    // The cancelled finger is still on the glass. Its late Up must not add a Release after the
    // Cancel, and the second endGesture finds nothing left to end.
    contacts.contact(7, ContactPhase::Up, {100, 100}, true, kClient);
    contacts.endGesture();
    EXPECT_EQ(typesOf(drain(contacts)), (std::vector<T>{T::Press, T::PinchBegin, T::PinchEnd, T::Cancel}));

    // A client area with no size ends the gesture too.
    contacts.contact(kMouseContact, ContactPhase::Down, {10, 10}, true, kClient);
    // The point is the one of the Down, so the position alone would queue nothing. The Cancel
    // comes from the zero size, which leaves no fraction to compute.
    contacts.contact(kMouseContact, ContactPhase::Move, {10, 10}, true, {0, 0});
    EXPECT_EQ(typesOf(drain(contacts)), (std::vector<T>{T::Press, T::Cancel}));
}

TEST(PointerContacts, WheelNotchesKeepTheirFractions) {
    PointerContacts contacts;
    contacts.wheel({400, 200}, 1, kClient);
    contacts.wheel({400, 200}, -0.25f, kClient);
    // Dropped for the same lack of a size, which is why three calls give two events.
    contacts.wheel({400, 200}, 1, {0, 0});
    std::vector<PointerEvent> events = drain(contacts);
    ASSERT_EQ(typesOf(events), (std::vector<T>{T::Wheel, T::Wheel}));
    EXPECT_FLOAT_EQ(events[0].value, 1);
    EXPECT_FLOAT_EQ(events[1].value, -0.25f);
    EXPECT_FLOAT_EQ(events[0].position.x, 0.5f);
}

}  // namespace
}  // namespace vandrel
