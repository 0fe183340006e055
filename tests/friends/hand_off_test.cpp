/*
 * Exercises the hand-off of a launch link from one running process to another over a local socket,
 * with both ends inside the test process. A sender connects to a socket file named by
 * receiverName(), sends a tag, a length and a text, and waits for an answer, while the receiving
 * end makes progress only when serveHandOffs is called. Accepted links become intents that wait in
 * order until takeIntent fetches them. The receiver and the waiting intents are shared by the
 * whole process, so the fixture clears both around each test.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "environment.h"
#include "friends/launch_links.h"
#include "test_folder.h"
#include "test_maps.h"

namespace vandrel {
namespace {

class HandOff : public testing::Test {
protected:
    void SetUp() override {
        folder_ = test::freshTestFolder("vandrel-hand-off");
        // The receiver's socket file is created in this folder, so the tests cannot meet a game
        // running on the same machine.
        environment_.set("XDG_RUNTIME_DIR", folder_.string());
        // The receiver's name depends on this mode, so a value inherited from the shell would
        // change which socket is used.
        environment_.set("VANDREL_LOCAL_WORKSHOP", std::nullopt);
        drain();
    }
    void TearDown() override {
        // Unregistering comes first so that no further link can be received after the drain and
        // the socket is closed before its folder goes.
        unregisterReceiver();
        drain();
        std::filesystem::remove_all(folder_);
    }
    static void drain() {
        // An empty intent is the sign that nothing is waiting, which ends the loop.
        while (!takeIntent().empty()) {}
    }
    // Sends from a second thread while this one serves, as the running instance's frames do.
    static HandOffAnswer sendServed(const std::string& text, uint32_t tag = kHandOffTag) {
        // sendHandOff blocks until it is answered, so it needs a thread of its own: on this one
        // nobody would serve it. The lambda borrows text and tag, which stay alive because get()
        // below ends the call before they go.
        auto answer = std::async(std::launch::async, [&] {
            return sendHandOff(receiverName(), tag, text, kHandOffTimeoutMs);
        });
        while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) serveHandOffs();
        return answer.get();
    }
    // A sender that connects and then says nothing.
    int connectSilently() const {
        // The caller owns the descriptor and has to close it.
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path is a small fixed array, so the folder's path, the name and the closing zero
        // must fit into it together.
        std::strcpy(address.sun_path, (folder_ / receiverName()).c_str());
        // For a local stream socket connect succeeds once the connection is queued at the
        // listener. The receiver need not have served it yet, which lets the tests line up senders
        // beforehand.
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        return fd;
    }
    std::filesystem::path folder_;
    test::ScopedEnvironment environment_;
};

// True once the receiver has closed its end (the read sees the end or a reset), serving meanwhile.
bool closedByReceiver(int fd) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        serveHandOffs();
        pollfd entry{fd, POLLIN, 0};
        if (poll(&entry, 1, 5) == 1) {
            char byte;
            // Zero is an orderly end and a negative value a reset, so both count as closed. A byte
            // that can be read would be an answer and gives false.
            return recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
        }
    }
    return false;
}

TEST_F(HandOff, SilentSendersNeitherBlockTheReceiverNorHoldUpAValidLink) {
    ASSERT_TRUE(registerReceiver());
    std::vector<int> silent;
    for (int i = 0; i < 10; ++i) silent.push_back(connectSilently());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(sendServed("vandrel://friend/12345678"), HandOffAnswer::Accepted);
    // The silent senders' waiting times must not add up in front of the valid link, which arrives
    // behind all ten of them.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(takeIntent().friendCode, "12345678");
    // Each of them is hung up on once its own short time is over.
    for (int fd : silent) {
        EXPECT_TRUE(closedByReceiver(fd));
        close(fd);
    }
}

// A link that is already waiting when a crowd of silent senders arrives behind it is answered
// on the first serving, never pushed out by them.
TEST_F(HandOff, ALinkWaitingAheadOfSilentSendersIsAnsweredFirst) {
    ASSERT_TRUE(registerReceiver());
    // Connected before the silent ones, so this sender stands first in the listener's queue.
    const int link = connectSilently();
    const std::string text = "vandrel://friend/12345678";
    // The message starts with eight bytes, the tag and then the text's length, both with the
    // highest byte first. The link has 25 characters, so its length bytes are 0, 0, 0, 25.
    std::string message(8, '\0');
    for (int i = 0; i < 4; ++i) {
        message[i] = char((kHandOffTag >> (24 - 8 * i)) & 0xFF);
        message[4 + i] = char((text.size() >> (24 - 8 * i)) & 0xFF);
    }
    message += text;
    // The whole message is in the socket before the single serving below, so the receiver does not
    // have to wait for any part of it.
    ASSERT_EQ(send(link, message.data(), message.size(), 0), ssize_t(message.size()));
    std::vector<int> silent;
    for (int i = 0; i < 16; ++i) silent.push_back(connectSilently());
    serveHandOffs();
    pollfd entry{link, POLLIN, 0};
    ASSERT_EQ(poll(&entry, 1, 1000), 1);
    char answer = 0;
    EXPECT_EQ(recv(link, &answer, 1, 0), 1);
    // The answer is a single byte, and 1 means accepted.
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(takeIntent().friendCode, "12345678");
    close(link);
    for (int fd : silent) close(fd);
}

TEST_F(HandOff, MoreSilentSendersThanTheQueueHoldsStillLeaveRoomForALink) {
    ASSERT_TRUE(registerReceiver());
    std::vector<int> silent;
    auto longestServe = std::chrono::steady_clock::duration::zero();
    for (int i = 0; i < 40; ++i) {
        silent.push_back(connectSilently());
        const auto start = std::chrono::steady_clock::now();
        serveHandOffs();
        // The longest single serving is kept, not the sum, since one slow call would already hold
        // up a frame.
        longestServe = std::max(longestServe, std::chrono::steady_clock::now() - start);
    }
    // A frame's serving never waits for a sender.
    EXPECT_LT(longestServe, std::chrono::milliseconds(50));
    // The forty silent descriptors are still open at this end, so the link needs a place among
    // them.
    EXPECT_EQ(sendServed("vandrel://friend/12345678"), HandOffAnswer::Accepted);
    for (int fd : silent) close(fd);
}

TEST_F(HandOff, ReceiverAcceptsLinksAndRefusesTheRest) {
    ASSERT_TRUE(registerReceiver());
    const MapSpec map = test::generatedMap(77);
    EXPECT_EQ(sendServed(map.shareLink()), HandOffAnswer::Accepted);
    EXPECT_EQ(sendServed("vandrel://friend/12345678"), HandOffAnswer::Accepted);
    // The text is a valid link, so the refusal comes from the different tag alone.
    EXPECT_EQ(sendServed("vandrel://friend/12345678", 0x56444D32u), HandOffAnswer::Refused);
    EXPECT_EQ(sendServed(""), HandOffAnswer::Refused);
    EXPECT_EQ(sendServed("not a link"), HandOffAnswer::Refused);
    EXPECT_EQ(sendServed("12345678"), HandOffAnswer::Refused);
    // One byte over the limit of 3000.
    EXPECT_EQ(sendServed(std::string(3001, ' ')), HandOffAnswer::Refused);
    // A 3,000-byte text is still read: a link padded with blanks up to the limit.
    const std::string link = map.shareLink();
    EXPECT_EQ(sendServed(link + std::string(3000 - link.size(), ' ')), HandOffAnswer::Accepted);

    // The five refused texts left nothing behind. The three accepted ones come out in sending
    // order: map, friend code, and the map from the padded link.
    LaunchIntent first = takeIntent();
    EXPECT_EQ(first.map, map);
    EXPECT_EQ(takeIntent().friendCode, "12345678");
    EXPECT_EQ(takeIntent().map, map);
    EXPECT_TRUE(takeIntent().empty());
}

TEST_F(HandOff, SixteenWaitingIntentsRefuseTheNext) {
    HandOffMessage message{kHandOffTag, 0, "vandrel://friend/12345678"};
    // Messages go straight to receiveHandOff without a socket. Equal links are not merged; each
    // takes a place of its own.
    for (size_t i = 0; i < kMaxPendingIntents; ++i) EXPECT_TRUE(receiveHandOff(message)) << i;
    EXPECT_FALSE(receiveHandOff(message));
    // Taking one intent frees one place, and the same message is accepted again.
    takeIntent();
    EXPECT_TRUE(receiveHandOff(message));
}

TEST_F(HandOff, NoReceiverMeansNoHandOff) {
    EXPECT_EQ(sendHandOff(receiverName(), kHandOffTag, "vandrel://friend/12345678", 200), HandOffAnswer::NoReceiver);
    LaunchIntent intent;
    intent.friendCode = "12345678";
    EXPECT_FALSE(handOff(intent));
}

TEST_F(HandOff, ModesDoNotHandToEachOther) {
    environment_.set("VANDREL_LOCAL_WORKSHOP", "1");
    environment_.set("VANDREL_WORKSHOP_PILOT", "guest");
    ASSERT_TRUE(registerReceiver());
    // The receiver keeps the name it was registered under, while the sender works out
    // receiverName() anew. Without the guest setting that is another name, where nobody listens.
    environment_.set("VANDREL_WORKSHOP_PILOT", std::nullopt);
    EXPECT_EQ(sendServed("vandrel://friend/12345678"), HandOffAnswer::NoReceiver);
    environment_.set("VANDREL_WORKSHOP_PILOT", "guest");
    EXPECT_EQ(sendServed("vandrel://friend/12345678"), HandOffAnswer::Accepted);
}

TEST_F(HandOff, ReceiverThatDoesNotAnswerIsGivenUp) {
    ASSERT_TRUE(registerReceiver());  // never served, like a hung instance
    // The connection itself succeeds because the listener queues it, so the result after 200 ms is
    // NoAnswer and not NoReceiver.
    EXPECT_EQ(sendHandOff(receiverName(), kHandOffTag, "vandrel://friend/12345678", 200), HandOffAnswer::NoAnswer);
}

TEST_F(HandOff, LiveReceiverKeepsItsNameAndADeadSocketIsReplaced) {
    HandOffListener first;
    ASSERT_TRUE(first.listen(receiverName(), kMaxHandOffText));
    HandOffListener second;
    EXPECT_FALSE(second.listen(receiverName(), kMaxHandOffText));
    // Closing must also remove the socket file, or the bind to the same path below would fail.
    first.close();

    // A crashed instance leaves its socket file behind with nobody listening.
    const std::string path = (folder_ / receiverName()).string();
    // Bound but never listening. Closing such a socket leaves its file in place, and later
    // connections to it are refused.
    const int dead = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(dead);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(sendHandOff(receiverName(), kHandOffTag, "vandrel://friend/12345678", 200), HandOffAnswer::NoReceiver);
    // The file is still there at this point, so registering has to tell a dead socket from a live
    // one and replace it.
    ASSERT_TRUE(registerReceiver());
    EXPECT_EQ(sendServed("vandrel://friend/12345678"), HandOffAnswer::Accepted);
}

TEST(ReceiverFolder, FallbackIsPrivateToTheUser) {
    test::ScopedEnvironment environment;
    const std::filesystem::path temp = test::freshTestFolder("vandrel-receiver-temp");
    environment.set("XDG_RUNTIME_DIR", std::nullopt);
    environment.set("TMPDIR", temp.string());
    const std::optional<std::filesystem::path> folder = receiverFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->parent_path(), temp);
    // Masked to the permission bits and compared as a whole: the owner has full access and no bit
    // is set for group or others.
    EXPECT_EQ(std::filesystem::status(*folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    // A folder that others may enter is not used.
    std::filesystem::permissions(*folder, std::filesystem::perms::group_all, std::filesystem::perm_options::add);
    // The existing folder is turned down, not repaired, so there is no receiver folder at all in
    // this case.
    EXPECT_FALSE(receiverFolder());
    std::filesystem::remove_all(temp);
}

}  // namespace
}  // namespace vandrel
