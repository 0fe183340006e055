// The hand-off between two Windows processes: this test's window receives, a second process
// (this program started again with --send) sends through the window property and WM_COPYDATA
// and ends with the answer it got as its exit code.
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/wide_text.h"

namespace vandrel {
namespace {

// Started as `program --send NAME TAG TEXT TIMEOUT`: one hand-off, its answer the exit code.
int sendAndExit(char** argv) {
    // The tag is read as hexadecimal because handOffFromSecondProcess writes it with %08x.
    return int(sendHandOff(argv[2], uint32_t(std::strtoul(argv[3], nullptr, 16)), argv[4], std::atoi(argv[5])));
}

class HandOffBetweenProcesses : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW windowClass {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"VandrelHandOffTest";
        // The class stays registered after the first test, so later calls fail harmlessly; the
        // check on window_ catches a class that is truly missing.
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, L"VandrelHandOffTest", L"Vandrel hand-off test", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                  100, nullptr, nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(window_, nullptr) << "error " << GetLastError();
        ShowWindow(window_, SW_SHOWNOACTIVATE);
        // The process id keeps runs of this program at the same time from receiving each other's
        // messages.
        name_ = "Vandrel.Test." + std::to_string(GetCurrentProcessId());
    }
    void TearDown() override {
        listener_.close();
        if (window_) DestroyWindow(window_);
    }

    // Runs the sender; with `pump` the window's messages are processed meanwhile, as the game's
    // run loop does every frame, otherwise the receiver is as good as hung.
    HandOffAnswer handOffFromSecondProcess(uint32_t tag, const std::string& text, int timeoutMs, bool pump) {
        wchar_t program[MAX_PATH];
        GetModuleFileNameW(nullptr, program, MAX_PATH);
        char tagText[16];
        std::snprintf(tagText, sizeof tagText, "%08x", unsigned(tag));
        // The program path is quoted because it may contain spaces. The other arguments are not,
        // so a text that is empty or has a space would change argc and main would not take the
        // sending branch.
        std::wstring line = L"\"" + std::wstring(program) + L"\" --send " + wideText(name_) + L" " + wideText(tagText) +
                            L" " + wideText(text) + L" " + std::to_wstring(timeoutMs);
        STARTUPINFOW startup {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process {};
        // CreateProcessW may write into the command line, so it gets the string's own mutable
        // buffer.
        if (!CreateProcessW(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
            return HandOffAnswer(-1);
        const DWORD deadline = GetTickCount() + 20000;
        while (true) {
            // The unsigned subtraction stays right when the tick counter wraps around; a deadline
            // already passed shows up as a negative int.
            const DWORD left = deadline - GetTickCount();
            if (int(left) <= 0) break;
            // WAIT_OBJECT_0 + 1 means that messages are waiting, so the loop handles them and
            // waits again. The end of the process or the time-out leaves the loop. Without pump
            // that value cannot occur, and one wait is all there is.
            const DWORD woken = pump ? MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, left, QS_ALLINPUT)
                                     : WaitForSingleObject(process.hProcess, left);
            if (woken != WAIT_OBJECT_0 + 1) break;
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        }
        // A sender still running after 20 seconds is ended, and the code stays -1.
        DWORD code = DWORD(-1);
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
        else TerminateProcess(process.hProcess, 99);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        return HandOffAnswer(int(code));
    }

    HWND window_ = nullptr;
    std::string name_;
    HandOffListener listener_;
};

bool acceptOk(const HandOffMessage& message) { return message.tag == kHandOffTag && message.text == "ok"; }

TEST_F(HandOffBetweenProcesses, AcceptedRefusedAndWrongTagAnswerTheSender) {
    ASSERT_TRUE(listener_.listen(name_, 3000));
    listener_.serve(acceptOk);
    EXPECT_EQ(handOffFromSecondProcess(kHandOffTag, "ok", 1500, true), HandOffAnswer::Accepted);
    EXPECT_EQ(handOffFromSecondProcess(kHandOffTag, "no", 1500, true), HandOffAnswer::Refused);
    // The text is one acceptOk would take, so the refusal comes from the tag alone.
    EXPECT_EQ(handOffFromSecondProcess(0x56444D32u, "ok", 1500, true), HandOffAnswer::Refused);
}

TEST_F(HandOffBetweenProcesses, OnlyOneReceiverPerNameAndNoneAfterClosing) {
    ASSERT_TRUE(listener_.listen(name_, 3000));
    HandOffListener second;
    EXPECT_FALSE(second.listen(name_, 3000));
    listener_.close();
    EXPECT_EQ(handOffFromSecondProcess(kHandOffTag, "ok", 1500, true), HandOffAnswer::NoReceiver);
}

TEST_F(HandOffBetweenProcesses, OversizedTextsAreRefusedUnread) {
    // The second argument limits the text: 4 here, against the 6 characters of "longer".
    ASSERT_TRUE(listener_.listen(name_, 4));
    bool asked = false;
    // The assignment also returns true, so this rule would accept whatever it was asked about; a
    // refusal therefore shows that the size was checked first.
    listener_.serve([&](const HandOffMessage&) { return asked = true; });
    EXPECT_EQ(handOffFromSecondProcess(kHandOffTag, "longer", 1500, true), HandOffAnswer::Refused);
    EXPECT_FALSE(asked);
    listener_.serve(acceptOk);  // the rule above refers to this test's locals
}

TEST_F(HandOffBetweenProcesses, AHungReceiverIsGivenUpAfterTheTimeOut) {
    ASSERT_TRUE(listener_.listen(name_, 3000));
    listener_.serve(acceptOk);
    // Without pumping, this thread blocks until the sender ends, so its window cannot answer. The
    // sender has to give up by itself after 300 ms, long before the 20-second deadline.
    EXPECT_EQ(handOffFromSecondProcess(kHandOffTag, "ok", 300, false), HandOffAnswer::NoAnswer);
}

}  // namespace
}  // namespace vandrel

int main(int argc, char** argv) {
    // The sender's branch comes before GoogleTest starts, so the second process runs no tests. The
    // 6 arguments are the program, --send and the four values.
    if (argc == 6 && std::string(argv[1]) == "--send") return vandrel::sendAndExit(argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
