/*
 * Checks how launch arguments, pasted text and links turn into a friend code or a map, and how
 * such links are written again for the clipboard and for the hand-off. Text that does not fit
 * yields an empty result instead of an error, so many cases compare against nullopt or an empty
 * intent. The environment decides between normal and local workshop mode, so the tests that depend
 * on it set both variables themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment.h"
#include "friends/launch_links.h"
#include "storage/saved_maps.h"
#include "storage_fixture.h"
#include "test_maps.h"

namespace vandrel {
namespace {

// The host comes from the build, so the expected links follow it when it changes.
const std::string kWeb = std::string("https://") + VANDREL_PUBLIC_WEB_HOST;

TEST(FriendLink, PrefixesBlanksCaseAndLength) {
    struct Case {
        std::string text;
        bool allowBare;
        std::optional<std::string> code;
    };
    // The link has 25 bytes, and 136 blanks bring it to 161. Cut to 160 it is accepted, so the
    // limit counts the blanks and is applied to the text before trimming.
    const std::string padded = "vandrel://friend/12345678" + std::string(161 - 25, ' ');
    // A code has exactly eight digits and stays text, so leading zeros survive. The prefix is
    // matched with its case, and surrounding blanks are ignored. allowBare additionally admits the
    // digits alone; it does not loosen the other rules.
    const std::vector<Case> cases = {
        {"vandrel://friend/12345678\n", false, "12345678"},
        {"  \tvandrel://friend/00000001\r\n", false, "00000001"},
        {"vandrel://friend/1234567", false, std::nullopt},
        {"vandrel://friend/123456789", false, std::nullopt},
        {"VANDREL://FRIEND/12345678", false, std::nullopt},
        {"vandrel://friend/1234567a", false, std::nullopt},
        {kWeb + "/Vandrel/?friend=87654321", false, "87654321"},
        {"https://www." + std::string(VANDREL_PUBLIC_WEB_HOST) + "/Vandrel/?friend=87654321", false, "87654321"},
        {"http://127.0.0.1:47832/Vandrel/?friend=11223344", false, "11223344"},
        {"http://127.0.0.1:47832/Vandrel/?map=11223344", false, std::nullopt},
        {"12345678", false, std::nullopt},
        {" 12345678 \n", true, "12345678"},
        {"1234567", true, std::nullopt},
        {"vandrel://friend/", true, std::nullopt},
        {"", true, std::nullopt},
        {" \r\n\t", true, std::nullopt},
        {padded.substr(0, 160), false, "12345678"},
        {padded, false, std::nullopt},  // 161 bytes, though only blanks follow the link
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseFriendLink(c.text, c.allowBare), c.code) << '"' << c.text << '"' << " bare " << c.allowBare;
}

TEST(FriendLink, InviteLinkReadsBack) {
    EXPECT_EQ(inviteLink("24681357"), kWeb + "/Vandrel/?friend=24681357");
    EXPECT_EQ(parseFriendLink(inviteLink("24681357"), false), "24681357");
}

// Puts the program name in front, as argv has it. The pointers are borrowed, so the strings behind
// them must outlive the list. No closing null pointer is added, so the reader has to go by the
// count.
std::vector<const char*> args(std::vector<const char*> list) {
    list.insert(list.begin(), "vandrel-game");
    return list;
}

class LaunchInput : public test::StorageTest {};

TEST_F(LaunchInput, OneArgumentIsAFriendLinkOrAMap) {
    const MapSpec map = test::generatedMap(5);
    // Kept in a variable because the argument list stores only its c_str() pointer.
    const std::string mapLink = map.shareLink();
    auto friendArgs = args({"vandrel://friend/13572468"});
    EXPECT_EQ(readLaunchInput(int(friendArgs.size()), friendArgs.data()).friendCode, "13572468");
    auto mapArgs = args({mapLink.c_str()});
    EXPECT_EQ(readLaunchInput(int(mapArgs.size()), mapArgs.data()).map, map);
    // Eight bare digits are no friend link there, and no map code either.
    auto bare = args({"13572468"});
    EXPECT_TRUE(readLaunchInput(int(bare.size()), bare.data()).empty());
    auto none = args({});
    EXPECT_TRUE(readLaunchInput(int(none.size()), none.data()).empty());
}

TEST_F(LaunchInput, MapFileNeedsExactlyThreeEntries) {
    const MapSpec map = test::generatedMap(9);
    // The file has to exist under the name that mapFileName gives, since the path below is put
    // together by hand from it.
    ASSERT_TRUE(saveMap(map));
    const std::string path = (maps() / (mapFileName(map) + ".vndmap")).string();
    auto good = args({"--map-file", path.c_str()});
    EXPECT_EQ(readLaunchInput(int(good.size()), good.data()).map, map);
    // The program name, the option and the path make three entries. A fourth voids the whole
    // input; it is not just ignored.
    auto extra = args({"--map-file", path.c_str(), "more"});
    EXPECT_TRUE(readLaunchInput(int(extra.size()), extra.data()).empty());
    auto caps = args({"--MAP-FILE", path.c_str()});
    EXPECT_TRUE(readLaunchInput(int(caps.size()), caps.data()).empty());
    // A file that cannot be read gives an empty intent, the same as no argument.
    const std::string missing = (maps() / "none.vndmap").string();
    auto unreadable = args({"--map-file", missing.c_str()});
    EXPECT_TRUE(readLaunchInput(int(unreadable.size()), unreadable.data()).empty());
}

TEST(LaunchLinks, ReceiverNameFollowsTheMode) {
    test::ScopedEnvironment environment;
    environment.set("VANDREL_LOCAL_WORKSHOP", std::nullopt);
    // Set while the workshop mode is off, to show that the pilot has no say in the normal name.
    environment.set("VANDREL_WORKSHOP_PILOT", "guest");
    EXPECT_EQ(receiverName(), "Vandrel.MapReceiver.1");
    environment.set("VANDREL_LOCAL_WORKSHOP", "1");
    EXPECT_EQ(receiverName(), "Vandrel.Workshop.Guest");
    // The comparison minds the case: "Guest" is not "guest" and falls back to the creator's name,
    // as does an unset variable.
    environment.set("VANDREL_WORKSHOP_PILOT", "Guest");
    EXPECT_EQ(receiverName(), "Vandrel.Workshop.Creator");
    environment.set("VANDREL_WORKSHOP_PILOT", std::nullopt);
    EXPECT_EQ(receiverName(), "Vandrel.Workshop.Creator");
}

TEST(LaunchLinks, LocalWorkshopCopiesLocalLinks) {
    test::ScopedEnvironment environment;
    const std::string invite = inviteLink("12345678");
    const std::string mapLink = kWeb + "/Vandrel/?map=VD1-abc";
    // Same host but another path, so it must stay untouched even in workshop mode.
    const std::string other = kWeb + "/elsewhere/?friend=12345678";
    environment.set("VANDREL_LOCAL_WORKSHOP", std::nullopt);
    EXPECT_EQ(linkForClipboard(invite), invite);
    environment.set("VANDREL_LOCAL_WORKSHOP", "1");
    // Only the part in front of the path is exchanged; path and query are carried over unchanged.
    EXPECT_EQ(linkForClipboard(invite), "http://127.0.0.1:47832/Vandrel/?friend=12345678");
    EXPECT_EQ(linkForClipboard(mapLink), "http://127.0.0.1:47832/Vandrel/?map=VD1-abc");
    EXPECT_EQ(linkForClipboard(other), other);
    EXPECT_EQ(linkForClipboard("12345678"), "12345678");
}

TEST(LaunchLinks, HandOffTextReadsBackAsTheSameIntent) {
    LaunchIntent friendIntent;
    friendIntent.friendCode = "11112222";
    EXPECT_EQ(handOffText(friendIntent), "vandrel://friend/11112222");
    LaunchIntent mapIntent;
    mapIntent.map = test::storedMap(3);
    // Both sides are optionals, so a text that failed to parse would compare as empty against the
    // stored map and fail.
    EXPECT_EQ(parseMapLink(handOffText(mapIntent)), mapIntent.map);
}

}  // namespace
}  // namespace vandrel
