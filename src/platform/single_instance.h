// The hand-off between two running instances of the game: the running one listens on a Unix
// domain socket named after its receiver name, a starting one connects, sends a tagged text
// and waits a bounded time for a one-byte answer.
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
// folder of this user's only (mode 0700) in the temporary folder. None when neither is usable.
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
    // socket left behind by a crashed instance (nobody answers on it) is replaced.
    bool listen(std::string_view receiverName, uint32_t maxText);
    bool listening() const { return fd_ >= 0; }
    // Takes the senders waiting now and answers every one whose message has arrived: `decide`
    // says whether it is accepted. Never waits: a sender still silent is looked at again on the
    // next call, until its own short time is over.
    void serve(const std::function<bool(const HandOffMessage&)>& decide);
    void close();

private:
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
