// The hand-off between two running instances of the game: the running one receives under its
// receiver name, a starting one sends it a tagged text and waits a bounded time for the
// answer. On Linux the receiver is a Unix domain socket of that name; on Windows it is the
// game's window, marked with a window property of that name and answering WM_COPYDATA.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel {

// 'VDM1': "V" is the most significant byte.
inline constexpr uint32_t kHandOffTag = 0x56444D31u;

// The folder of the receivers' sockets: $XDG_RUNTIME_DIR when it is an absolute folder, else a
// folder of this user's only (mode 0700) in the temporary folder. None when neither is usable,
// and always none on Windows.
std::optional<std::filesystem::path> receiverFolder();

enum class HandOffAnswer : int32_t { NoReceiver = 0, Accepted, Refused, NoAnswer };

// Sends the text with the tag to the receiver of that name and waits at most timeoutMs in all
// for its answer. A receiver that is not there, or left only a dead socket, is NoReceiver.
HandOffAnswer sendHandOff(std::string_view receiverName, uint32_t tag, std::string_view text, int timeoutMs);

struct HandOffMessage {
    uint32_t tag = 0;
    uint32_t length = 0;  // as the sender announced it
    std::string text;     // empty when the announced length was over the limit
};

// The receiving end, owned by the running instance on its UI thread.
class HandOffListener {
public:
    HandOffListener() = default;
    HandOffListener(const HandOffListener&) = delete;
    HandOffListener& operator=(const HandOffListener&) = delete;
    ~HandOffListener();

    // Takes the name: false when a live receiver already holds it or no socket can be made. A
    // socket left behind by a crashed instance (nobody answers on it) is replaced. On Windows
    // the receiver is the calling thread's visible top-level window.
    bool listen(std::string_view receiverName, uint32_t maxText);
    bool listening() const { return fd_ >= 0; }
    // Takes the senders waiting now and answers every one whose message has arrived: `decide`
    // says whether it is accepted. Never waits: a sender still silent is looked at again on the
    // next call, until its own short time is over. On Windows the window procedure answers
    // each sender as its message is processed, by the `decide` of the latest call.
    void serve(const std::function<bool(const HandOffMessage&)>& decide);
    void close();

private:
    // The POSIX receiver's senders being read; the Windows one leaves them empty.
    struct Sender {
        int fd = -1;
        std::chrono::steady_clock::time_point deadline;
        std::string received;  // the tag, the length and as much of the text as has arrived
    };
    void acceptWaiting(const std::function<bool(const HandOffMessage&)>& decide);
    // True when the sender is finished with: answered, gone, or out of time.
    bool serveSender(Sender& sender, const std::function<bool(const HandOffMessage&)>& decide);

    int fd_ = -1;
    uint32_t maxText_ = 0;
    std::filesystem::path path_;
    std::vector<Sender> senders_;
};

}  // namespace vandrel
