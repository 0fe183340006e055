/*
 * Runs both ends of the hand-off over a Unix stream socket that sits as a file in
 * receiverFolder(). A message is eight header bytes, the tag and then the text length, both most
 * significant byte first, followed by the text; the reply is one byte, 1 for accepted. sendHandOff
 * waits in poll under one deadline, while the listener's sockets move forward only when serve() is
 * called. Between those calls a half-received message stays in senders_, whose descriptors the
 * listener owns until the sender is finished, pushed out or close() runs.
 */
#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace vandrel {

namespace {

using Clock = std::chrono::steady_clock;

// Each sender gets this long to deliver its message to a receiver; at most this many are
// listened to at once, the longest waiting giving way to a new one.
constexpr int kReadMessageMs = 250;
constexpr size_t kMostSenders = 16;

// lstat does not follow a symbolic link, so a link under this name fails the directory test even
// when it points at a folder. Mode 0700 passes; 0750 does not, since 0750 & 077 is 050.
bool isPrivateFolder(const std::filesystem::path& folder) {
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

std::optional<sockaddr_un> socketAddress(std::string_view receiverName) {
    const std::optional<std::filesystem::path> folder = receiverFolder();
    if (!folder) return std::nullopt;
    const std::string path = (*folder / std::string(receiverName)).string();
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The path must be shorter than the array because the copy includes the terminating zero: a
    // 108-byte sun_path holds at most 107 characters.
    if (path.size() >= sizeof(address.sun_path)) return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

int newSocket() { return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

int msLeft(Clock::time_point deadline) {
    // Parts of a millisecond are cut off, so 0.9 ms left gives 0. The result is kept from going
    // negative because poll takes a negative time-out as waiting forever.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// An interrupted poll starts again with the time still left, so signals do not stretch the wait.
// An error or hang-up also counts as ready; the caller's next call on the socket then meets it.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    while (true) {
        pollfd entry {fd, events, 0};
        const int ready = poll(&entry, 1, msLeft(deadline));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

bool writeAll(int fd, const char* data, size_t size, Clock::time_point deadline) {
    while (size > 0) {
        // Without MSG_NOSIGNAL, writing to a peer that has closed would raise SIGPIPE, which by
        // default ends the process.
        const ssize_t written = send(fd, data, size, MSG_NOSIGNAL);
        if (written > 0) {
            data += written;
            size -= size_t(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLOUT, deadline)) continue;
        return false;
    }
    return true;
}

bool readAll(int fd, char* data, size_t size, Clock::time_point deadline) {
    while (size > 0) {
        const ssize_t got = recv(fd, data, size, 0);
        if (got > 0) {
            data += got;
            size -= size_t(got);
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLIN, deadline)) continue;
        // Also reached when recv gives 0, because the peer closed before all the bytes came.
        return false;
    }
    return true;
}

// 0x56444D31 goes out as the bytes 56 44 4D 31, whatever the machine's own byte order.
void putWord(char* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = char((value >> (24 - 8 * i)) & 0xFF);
}

uint32_t getWord(const char* in) {
    uint32_t value = 0;
    // The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended over the bits
    // already gathered.
    for (int i = 0; i < 4; ++i) value = (value << 8) | uint8_t(in[i]);
    return value;
}

// Connects without waiting long: a full backlog counts as a receiver that does not answer.
enum class Connect { Done, NoReceiver, Busy };

Connect connectTo(int fd, const sockaddr_un& address, Clock::time_point deadline) {
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) return Connect::Done;
    if (errno == EAGAIN || errno == EINPROGRESS) {
        if (!waitFor(fd, POLLOUT, deadline)) return Connect::Busy;
        int error = 0;
        socklen_t size = sizeof(error);
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
        return error == 0 ? Connect::Done : Connect::NoReceiver;
    }
    return Connect::NoReceiver;  // no such socket, or one nobody listens on (connection refused)
}

// Only this user's own programs may hand links over, whatever the folder's modes say.
bool peerIsThisUser(int fd) {
    ucred peer {};
    socklen_t size = sizeof(peer);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

// Closes its descriptor on every way out of a function. Setting fd to -1 gives the descriptor up
// to another owner, as listen() does when it moves it into fd_.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

// The runtime folder is taken as it is, while the fallback has to pass isPrivateFolder, since the
// temporary folder is shared and the name may already exist there. For user 1000 with no TMPDIR
// the fallback is /tmp/vandrel-1000.
std::optional<std::filesystem::path> receiverFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
        std::error_code error;
        if (std::filesystem::is_directory(runtime, error)) return std::filesystem::path(runtime);
    }
    const char* temp = std::getenv("TMPDIR");
    std::filesystem::path folder = temp != nullptr && temp[0] == '/' ? temp : "/tmp";
    folder /= "vandrel-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    if (!isPrivateFolder(folder)) return std::nullopt;
    return folder;
}

HandOffAnswer sendHandOff(std::string_view receiverName, uint32_t tag, std::string_view text, int timeoutMs) {
    // Connecting, writing and reading share this one deadline: of 500 ms, a connection that takes
    // 200 leaves 300 for the rest.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const std::optional<sockaddr_un> address = socketAddress(receiverName);
    if (!address) return HandOffAnswer::NoReceiver;
    Fd socket {newSocket()};
    if (socket.fd < 0) return HandOffAnswer::NoReceiver;
    switch (connectTo(socket.fd, *address, deadline)) {
    case Connect::Done: break;
    case Connect::NoReceiver: return HandOffAnswer::NoReceiver;
    case Connect::Busy: return HandOffAnswer::NoAnswer;
    }
    std::string message(8, '\0');
    putWord(message.data(), tag);
    putWord(message.data() + 4, uint32_t(text.size()));
    message += text;
    if (!writeAll(socket.fd, message.data(), message.size(), deadline)) return HandOffAnswer::NoAnswer;
    char answer = 0;
    // A listener that drops a sender closes without a byte, which ends up here as NoAnswer and not
    // as Refused.
    if (!readAll(socket.fd, &answer, 1, deadline)) return HandOffAnswer::NoAnswer;
    return answer == 1 ? HandOffAnswer::Accepted : HandOffAnswer::Refused;
}

HandOffListener::~HandOffListener() { close(); }

// The members are set only after both bind and ::listen have succeeded, so a failed call leaves
// the object not listening, even if it was listening before.
bool HandOffListener::listen(std::string_view receiverName, uint32_t maxText) {
    close();
    const std::optional<sockaddr_un> address = socketAddress(receiverName);
    if (!address) return false;
    Fd socket {newSocket()};
    if (socket.fd < 0) return false;
    const auto* raw = reinterpret_cast<const sockaddr*>(&*address);
    if (bind(socket.fd, raw, sizeof(*address)) != 0) {
        if (errno != EADDRINUSE) return false;
        // Somebody's socket file: alive when it takes a connection, else left by a crash.
        Fd probe {newSocket()};
        if (probe.fd < 0) return false;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(100);
        // Busy counts as alive too: a receiver that is slow to take connections must not lose its
        // socket file.
        if (connectTo(probe.fd, *address, deadline) != Connect::NoReceiver) return false;
        unlink(address->sun_path);
        if (bind(socket.fd, raw, sizeof(*address)) != 0) return false;
    }
    // Comes before ::listen because nobody can connect until then.
    chmod(address->sun_path, 0600);
    if (::listen(socket.fd, 16) != 0) {
        unlink(address->sun_path);
        return false;
    }
    fd_ = socket.fd;
    socket.fd = -1;
    maxText_ = maxText;
    path_ = address->sun_path;
    return true;
}

void HandOffListener::acceptWaiting(const std::function<bool(const HandOffMessage&)>& decide) {
    while (true) {
        const int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        // An empty queue ends the loop with EAGAIN. Other errors end it as well, and the next
        // serve() tries again.
        if (client < 0) return;
        Sender sender {client, Clock::now() + std::chrono::milliseconds(kReadMessageMs), {}};
        // A message that is already there is answered at once, before later senders could
        // push this one out.
        if (!peerIsThisUser(client) || serveSender(sender, decide)) {
            ::close(client);
            continue;
        }
        // Senders are appended as they arrive and erase_if keeps their order, so the front one has
        // waited longest.
        if (senders_.size() == kMostSenders) {
            ::close(senders_.front().fd);
            senders_.erase(senders_.begin());
        }
        senders_.push_back(std::move(sender));
    }
}

// Reads first the header and then the announced text, without asking for a byte beyond them. What
// has arrived stays in sender.received, so the next call goes on where this one stopped.
bool HandOffListener::serveSender(Sender& sender, const std::function<bool(const HandOffMessage&)>& decide) {
    constexpr size_t headerSize = 8;
    while (true) {
        // With 3 header bytes in, 8 - 3 = 5 are wanted; from 8 on the result is 0 and the length
        // can be read. The min keeps the unsigned subtraction from wrapping.
        size_t wanted = headerSize - std::min(sender.received.size(), headerSize);
        if (wanted == 0) {
            const uint32_t length = getWord(sender.received.data() + 4);
            if (length > maxText_) break;  // refused without reading the text
            // For a 5-byte text with 10 bytes received, 8 + 5 - 10 = 3 are still wanted. This
            // cannot wrap, because recv is capped at the bytes wanted.
            wanted = headerSize + length - sender.received.size();
            if (wanted == 0) break;
        }
        char chunk[4096];
        const ssize_t got = recv(sender.fd, chunk, std::min(wanted, sizeof(chunk)), MSG_DONTWAIT);
        if (got > 0) {
            sender.received.append(chunk, size_t(got));
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        // The time is checked only when nothing more can be read, so a message that has arrived in
        // full is answered even after its deadline.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Clock::now() >= sender.deadline;
        return true;  // the sender hung up, or the connection failed
    }
    HandOffMessage message;
    message.tag = getWord(sender.received.data());
    message.length = getWord(sender.received.data() + 4);
    bool accepted = false;
    // A text over the limit is refused without asking decide.
    if (message.length <= maxText_) {
        message.text = sender.received.substr(headerSize);
        accepted = decide(message);
    }
    // The sender waits for the answer with an empty socket buffer: one byte always fits.
    const char answer = accepted ? 1 : 0;
    send(sender.fd, &answer, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    return true;
}

void HandOffListener::serve(const std::function<bool(const HandOffMessage&)>& decide) {
    if (fd_ < 0) return;
    // Known senders come before new ones, so that a message now complete is answered before
    // acceptWaiting could push its sender out. decide must not call close() or serve() on this
    // listener, as senders_ is being walked here.
    std::erase_if(senders_, [&](Sender& sender) {
        if (!serveSender(sender, decide)) return false;
        ::close(sender.fd);
        return true;
    });
    acceptWaiting(decide);
}

void HandOffListener::close() {
    for (const Sender& sender : senders_) ::close(sender.fd);
    senders_.clear();
    // A listener whose listen() failed stops here, so it does not remove a socket file that
    // belongs to another instance.
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    unlink(path_.c_str());
    path_.clear();
}

}  // namespace vandrel
