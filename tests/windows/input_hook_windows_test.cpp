// The window input hook on a real Win32 window: the messages of the subclass's table, sent to
// a GLFW window as the system would send them, become the queued pointer events.
#include "app/input_hook.h"

#include "app/win32_window.h"
#include <gtest/gtest.h>

#include <vector>

namespace vandrel {
namespace {

// The events carry positions as fractions of this client area: the point (100, 50) becomes 100 /
// 400 = 0.25 and 50 / 200 = 0.25.
constexpr int kWidth = 400, kHeight = 200;

// One window for the whole suite (starting GLFW takes a while); each test hooks it afresh.
class WindowsInputHook : public testing::Test {
protected:
    // If GLFW or the window fails to start, window_ stays null and the assertion in SetUp reports
    // it for each test.
    static void SetUpTestSuite() {
        if (!glfwInit()) return;
        // The tests need nothing but window messages, so no graphics context is made.
        glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
        window_ = glfwCreateWindow(kWidth, kHeight, "hook test", nullptr, nullptr);
        if (window_) handle_ = glfwGetWin32Window(window_);
    }
    static void TearDownTestSuite() {
        if (window_) glfwDestroyWindow(window_);
        window_ = nullptr;
        glfwTerminate();
    }
    void SetUp() override {
        ASSERT_NE(window_, nullptr);
        // The expected fractions hold just for this exact client size, so a system that gives the
        // window another one must stop the test here.
        RECT client {};
        GetClientRect(handle_, &client);
        ASSERT_EQ(client.right, kWidth);
        ASSERT_EQ(client.bottom, kHeight);
        ASSERT_TRUE(installInputHook(window_));
    }
    void TearDown() override { removeInputHook(); }

    // SendMessageW returns after the window procedure has handled the message, so the resulting
    // events are already queued when drain is called.
    void send(UINT message, WPARAM wParam, LPARAM lParam) { SendMessageW(handle_, message, wParam, lParam); }
    // Button and move messages carry client coordinates, unlike the wheel and pointer messages,
    // which need screenPoint.
    void mouse(UINT message, int x, int y) { send(message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y)); }
    LPARAM screenPoint(int x, int y) {
        POINT point {x, y};
        ClientToScreen(handle_, &point);
        return MAKELPARAM(point.x, point.y);
    }
    // A touch contact: the pointer id and flags in wParam, the point on the screen in lParam.
    void pointer(UINT message, int id, WORD flags, int x, int y) { send(message, MAKEWPARAM(id, flags), screenPoint(x, y)); }

    // Takes events until the queue is empty, so the counts checked afterwards also catch surplus
    // events.
    static std::vector<PointerEvent> drain() {
        std::vector<PointerEvent> events;
        while (auto event = takeInputEvent()) events.push_back(*event);
        return events;
    }

    static inline GLFWwindow* window_ = nullptr;
    static inline HWND handle_ = nullptr;
};

void expectEvent(const PointerEvent& event, PointerEventType type, float x, float y, float value = 0) {
    EXPECT_EQ(event.type, type);
    EXPECT_FLOAT_EQ(event.position.x, x);
    EXPECT_FLOAT_EQ(event.position.y, y);
    EXPECT_FLOAT_EQ(event.value, value);
}

TEST_F(WindowsInputHook, ATapShorterThanAFrameGivesAPressAndAReleaseInOrder) {
    mouse(WM_LBUTTONDOWN, 100, 50);
    mouse(WM_MOUSEMOVE, 200, 50);
    mouse(WM_MOUSEMOVE, 200, 50);  // the same point again: one move only
    mouse(WM_LBUTTONUP, 300, 150);
    mouse(WM_MOUSEMOVE, 10, 10);  // no button held: nothing
    const auto events = drain();
    ASSERT_EQ(events.size(), 3u);
    expectEvent(events[0], PointerEventType::Press, 0.25f, 0.25f);
    expectEvent(events[1], PointerEventType::Move, 0.5f, 0.25f);
    expectEvent(events[2], PointerEventType::Release, 0.75f, 0.75f);
}

TEST_F(WindowsInputHook, WheelNotchesAreTheDeltaOver120AtTheClientPoint) {
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(120)), screenPoint(100, 100));
    // The delta is the signed high word of wParam: -120 is stored as 65416 and must be read back
    // as -120, giving -1 and not a large positive number.
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), screenPoint(100, 100));
    // A fine-grained wheel sends parts of a notch, and 30 / 120 = 0.25 must not be rounded away.
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(30)), screenPoint(200, 50));
    const auto events = drain();
    ASSERT_EQ(events.size(), 3u);
    expectEvent(events[0], PointerEventType::Wheel, 0.25f, 0.5f, 1);
    expectEvent(events[1], PointerEventType::Wheel, 0.25f, 0.5f, -1);
    expectEvent(events[2], PointerEventType::Wheel, 0.5f, 0.25f, 0.25f);
}

TEST_F(WindowsInputHook, LosingFocusOrCaptureInADragCancelsIt) {
    mouse(WM_LBUTTONDOWN, 100, 50);
    send(WM_KILLFOCUS, 0, 0);
    mouse(WM_LBUTTONDOWN, 200, 100);
    // Losing the capture ends the second drag, so the focus loss after it finds nothing held. Five
    // messages therefore give four events.
    send(WM_CAPTURECHANGED, 0, 0);
    send(WM_KILLFOCUS, 0, 0);  // nothing held any more: nothing to cancel
    const auto events = drain();
    ASSERT_EQ(events.size(), 4u);
    expectEvent(events[0], PointerEventType::Press, 0.25f, 0.25f);
    // WM_KILLFOCUS carries no position, so the cancel repeats the last point of the drag.
    expectEvent(events[1], PointerEventType::Cancel, 0.25f, 0.25f);
    expectEvent(events[2], PointerEventType::Press, 0.5f, 0.5f);
    expectEvent(events[3], PointerEventType::Cancel, 0.5f, 0.5f);
}

constexpr WORD kInContact = POINTER_MESSAGE_FLAG_INRANGE | POINTER_MESSAGE_FLAG_INCONTACT;
// A touch counts as a press only with the first-button flag; contact alone is not enough, as the
// last test shows.
constexpr WORD kPrimaryDown = kInContact | POINTER_MESSAGE_FLAG_PRIMARY | POINTER_MESSAGE_FLAG_FIRSTBUTTON;

TEST_F(WindowsInputHook, ASecondFingerPinchesAndTheFirstPansOn) {
    pointer(WM_POINTERDOWN, 5, kPrimaryDown, 100, 100);
    // The second finger starts a pinch at the midpoint, (100 + 300) / 2 = 200 or 0.5 of the width,
    // with the distance of 200 pixels as its value.
    pointer(WM_POINTERDOWN, 6, kInContact | POINTER_MESSAGE_FLAG_FIRSTBUTTON, 300, 100);
    // The midpoint moves to (100 + 340) / 2 = 220, or 0.55, and the distance grows to 240.
    pointer(WM_POINTERUPDATE, 6, kInContact | POINTER_MESSAGE_FLAG_FIRSTBUTTON, 340, 100);
    // Lifting the second finger ends the pinch at its last midpoint with value 0. The first finger
    // is still down, so its next update is an ordinary move to 120 / 400 = 0.3.
    pointer(WM_POINTERUP, 6, 0, 340, 100);
    pointer(WM_POINTERUPDATE, 5, kPrimaryDown, 120, 100);
    pointer(WM_POINTERUP, 5, POINTER_MESSAGE_FLAG_PRIMARY, 120, 100);
    const auto events = drain();
    ASSERT_EQ(events.size(), 6u);
    expectEvent(events[0], PointerEventType::Press, 0.25f, 0.5f);
    expectEvent(events[1], PointerEventType::PinchBegin, 0.5f, 0.5f, 200);
    expectEvent(events[2], PointerEventType::PinchChange, 0.55f, 0.5f, 240);
    expectEvent(events[3], PointerEventType::PinchEnd, 0.55f, 0.5f, 0);
    expectEvent(events[4], PointerEventType::Move, 0.3f, 0.5f);
    expectEvent(events[5], PointerEventType::Release, 0.3f, 0.5f);
}

TEST_F(WindowsInputHook, ACancelledPointerEndsItsGestureAndAHoverDownIsNoPress) {
    // This contact gives no event and must not hold the place of the primary finger either, or
    // pointer 7 could not press next.
    pointer(WM_POINTERDOWN, 5, kInContact | POINTER_MESSAGE_FLAG_PRIMARY, 100, 100);  // no first button
    pointer(WM_POINTERDOWN, 7, kPrimaryDown, 100, 100);
    // The system's cancellation arrives here as an update with a flag, so it has to be told from a
    // move and must end the gesture without a release.
    pointer(WM_POINTERUPDATE, 7, POINTER_MESSAGE_FLAG_CANCELED | POINTER_MESSAGE_FLAG_PRIMARY, 100, 100);
    const auto events = drain();
    ASSERT_EQ(events.size(), 2u);
    expectEvent(events[0], PointerEventType::Press, 0.25f, 0.5f);
    expectEvent(events[1], PointerEventType::Cancel, 0.25f, 0.5f);
}

}  // namespace
}  // namespace vandrel
