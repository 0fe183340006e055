#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>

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
        environment_.set("XDG_RUNTIME_DIR", folder_.string());
        environment_.set("VANDREL_LOCAL_WORKSHOP", std::nullopt);
        drain();
    }
    void TearDown() override {
        unregisterReceiver();
        drain();
        std::filesystem::remove_all(folder_);
    }
    static void drain() {
        while (!takeIntent().empty()) {}
    }
    // Sends from a second thread while this one serves, as the running instance's frames do.
    static HandOffAnswer sendServed(const std::string& text, uint32_t tag = kHandOffTag) {
        auto answer = std::async(std::launch::async, [&] {
            return sendHandOff(receiverName(), tag, text, kHandOffTimeoutMs);
        });
        while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) serveHandOffs();
        return answer.get();
    }
    std::filesystem::path folder_;
    test::ScopedEnvironment environment_;
};

TEST_F(HandOff, ReceiverAcceptsLinksAndRefusesTheRest) {
    ASSERT_TRUE(registerReceiver());
    const MapSpec map = test::generatedMap(77);
    EXPECT_EQ(sendServed(map.shareLink()), HandOffAnswer::Accepted);
    EXPECT_EQ(sendServed("vandrel://friend/12345678"), HandOffAnswer::Accepted);
    EXPECT_EQ(sendServed("vandrel://friend/12345678", 0x56444D32u), HandOffAnswer::Refused);
    EXPECT_EQ(sendServed(""), HandOffAnswer::Refused);
    EXPECT_EQ(sendServed("not a link"), HandOffAnswer::Refused);
    EXPECT_EQ(sendServed("12345678"), HandOffAnswer::Refused);
    EXPECT_EQ(sendServed(std::string(3001, ' ')), HandOffAnswer::Refused);
    // A 3,000-byte text is still read: a link padded with blanks up to the limit.
    const std::string link = map.shareLink();
    EXPECT_EQ(sendServed(link + std::string(3000 - link.size(), ' ')), HandOffAnswer::Accepted);

    LaunchIntent first = takeIntent();
    EXPECT_EQ(first.map, map);
    EXPECT_EQ(takeIntent().friendCode, "12345678");
    EXPECT_EQ(takeIntent().map, map);
    EXPECT_TRUE(takeIntent().empty());
}

TEST_F(HandOff, SixteenWaitingIntentsRefuseTheNext) {
    HandOffMessage message{kHandOffTag, 0, "vandrel://friend/12345678"};
    for (size_t i = 0; i < kMaxPendingIntents; ++i) EXPECT_TRUE(receiveHandOff(message)) << i;
    EXPECT_FALSE(receiveHandOff(message));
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
    environment_.set("VANDREL_WORKSHOP_PILOT", std::nullopt);
    EXPECT_EQ(sendServed("vandrel://friend/12345678"), HandOffAnswer::NoReceiver);
    environment_.set("VANDREL_WORKSHOP_PILOT", "guest");
    EXPECT_EQ(sendServed("vandrel://friend/12345678"), HandOffAnswer::Accepted);
}

TEST_F(HandOff, ReceiverThatDoesNotAnswerIsGivenUp) {
    ASSERT_TRUE(registerReceiver());  // never served, like a hung instance
    EXPECT_EQ(sendHandOff(receiverName(), kHandOffTag, "vandrel://friend/12345678", 200), HandOffAnswer::NoAnswer);
}

TEST_F(HandOff, LiveReceiverKeepsItsNameAndADeadSocketIsReplaced) {
    HandOffListener first;
    ASSERT_TRUE(first.listen(receiverName(), kMaxHandOffText));
    HandOffListener second;
    EXPECT_FALSE(second.listen(receiverName(), kMaxHandOffText));
    first.close();

    // A crashed instance leaves its socket file behind with nobody listening.
    const std::string path = (folder_ / receiverName()).string();
    const int dead = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(dead);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(sendHandOff(receiverName(), kHandOffTag, "vandrel://friend/12345678", 200), HandOffAnswer::NoReceiver);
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
    EXPECT_EQ(std::filesystem::status(*folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    // A folder that others may enter is not used.
    std::filesystem::permissions(*folder, std::filesystem::perms::group_all, std::filesystem::perm_options::add);
    EXPECT_FALSE(receiverFolder());
    std::filesystem::remove_all(temp);
}

}  // namespace
}  // namespace vandrel
