// The hand-off on Windows: the running instance marks its window with a property named after
// the receiver and answers WM_COPYDATA in a subclass of that window; a starting instance finds
// the window among the top-level ones and sends the text with a time-out.
#include "platform/single_instance.h"

#include <windows.h>
#include <commctrl.h>

#include <map>
#include <memory>

#include "platform/wide_text.h"

namespace vandrel {

namespace {

constexpr UINT_PTR kSubclassId = 1;

struct Receiver {
    HWND window = nullptr;
    std::wstring property;
    uint32_t maxText = 0;
    std::function<bool(const HandOffMessage&)> decide;
};

// The receivers of this process by their listener; the window procedure gets its receiver
// through the subclass's reference data. Only the UI thread touches them.
std::map<const HandOffListener*, std::unique_ptr<Receiver>>& receivers() {
    static std::map<const HandOffListener*, std::unique_ptr<Receiver>> all;
    return all;
}

void detach(Receiver& receiver);

LRESULT CALLBACK receiverProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR data) {
    auto* receiver = reinterpret_cast<Receiver*>(data);
    if (message == WM_COPYDATA && lParam != 0) {
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (copy->lpData != nullptr && copy->cbData <= receiver->maxText && copy->dwData <= 0xffffffffu &&
            receiver->decide) {
            HandOffMessage handed;
            handed.tag = uint32_t(copy->dwData);
            handed.length = copy->cbData;
            handed.text.assign(static_cast<const char*>(copy->lpData), copy->cbData);
            if (receiver->decide(handed)) return 1;
        }
    } else if (message == WM_NCDESTROY) {
        detach(*receiver);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

void detach(Receiver& receiver) {
    if (!receiver.window) return;
    RemovePropW(receiver.window, receiver.property.c_str());
    RemoveWindowSubclass(receiver.window, receiverProcedure, kSubclassId);
    receiver.window = nullptr;
}

// The game's window: the visible top-level window of the calling (UI) thread.
HWND ownWindow() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            if (!IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

struct Search {
    const wchar_t* property;
    HWND found;
};

HWND receiverWindow(const std::wstring& property) {
    Search search {property.c_str(), nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (GetPropW(window, s->property) == nullptr) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

// Receivers are windows here, not socket files.
std::optional<std::filesystem::path> receiverFolder() { return std::nullopt; }

HandOffAnswer sendHandOff(std::string_view receiverName, uint32_t tag, std::string_view text, int timeoutMs) {
    const HWND window = receiverWindow(wideText(receiverName));
    if (!window) return HandOffAnswer::NoReceiver;
    COPYDATASTRUCT copy {};
    copy.dwData = tag;
    copy.cbData = DWORD(text.size());
    copy.lpData = const_cast<char*>(text.data());
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG,
                             UINT(timeoutMs), &answer))
        return HandOffAnswer::NoAnswer;
    if (answer == 0) return HandOffAnswer::Refused;
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    return HandOffAnswer::Accepted;
}

HandOffListener::~HandOffListener() { close(); }

bool HandOffListener::listen(std::string_view receiverName, uint32_t maxText) {
    close();
    auto receiver = std::make_unique<Receiver>();
    receiver->property = wideText(receiverName);
    receiver->maxText = maxText;
    if (receiverWindow(receiver->property)) return false;  // another instance holds the name
    const HWND window = ownWindow();
    if (!window) return false;
    if (!SetWindowSubclass(window, receiverProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(receiver.get())))
        return false;
    if (!SetPropW(window, receiver->property.c_str(), reinterpret_cast<HANDLE>(1))) {
        RemoveWindowSubclass(window, receiverProcedure, kSubclassId);
        return false;
    }
    receiver->window = window;
    receivers()[this] = std::move(receiver);
    fd_ = 0;
    maxText_ = maxText;
    return true;
}

// The window procedure answers each message as it arrives, while the window's messages are
// processed; this only hands it the rule to answer by until the next call.
void HandOffListener::serve(const std::function<bool(const HandOffMessage&)>& decide) {
    auto found = receivers().find(this);
    if (found != receivers().end()) found->second->decide = decide;
}

void HandOffListener::close() {
    auto found = receivers().find(this);
    if (found != receivers().end()) {
        detach(*found->second);
        receivers().erase(found);
    }
    fd_ = -1;
}

}  // namespace vandrel
