// The reply to HELLO and the version text.
#include <gtest/gtest.h>

#include "protocol/presence_messages.h"

namespace vandrel {
namespace {

// Checks the two small parsers of the presence channel, one for the reply to HELLO and one for
// version numbers. The reply reader splits on blanks and line ends, wants exactly two words, and
// hands the second on as plain text, whether version or error code. Turning that text into numbers
// is a separate, stricter step that allows no blanks around it.
TEST(PresenceReply, ExactlyTwoWordsOfAKnownKind) {
    const struct {
        const char* text;
        std::optional<PresenceReply> reply;
    } cases[] = {
        {"VERSION 0.31.0", PresenceReply{false, "0.31.0"}},
        {"VERSION\r\n0.31.0\r\n", PresenceReply{false, "0.31.0"}},
        {"ERR expired", PresenceReply{true, "expired"}},
        {"VERSION 0.31.0 beta", std::nullopt},
        {"ERR expired now", std::nullopt},
        {"VERSION", std::nullopt},
        {"", std::nullopt},
        {"version 0.31.0", std::nullopt},
        {"OK 0.31.0", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(readPresenceReply(c.text), c.reply) << c.text;
}

// Each part is limited to six digits, and leading zeros count as digits: "000001" is 1, while the
// seven digits of "1234567" fail the whole text.
TEST(PresenceReply, VersionTextIsThreeNumbersOfOneToSixDigits) {
    const struct {
        const char* text;
        std::optional<VersionNumber> version;
    } cases[] = {
        {"0.30.0", VersionNumber{0, 30, 0}},
        {"1.0.0", VersionNumber{1, 0, 0}},
        {"999999.0.000001", VersionNumber{999999, 0, 1}},
        {"1.2.1234567", std::nullopt},
        {"1.2", std::nullopt},
        {"1.2.3.4", std::nullopt},
        {"1..3", std::nullopt},
        {" 1.2.3", std::nullopt},
        {"1.2.3 ", std::nullopt},
        {"v1.2.3", std::nullopt},
        {"1.-2.3", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseVersionText(c.text), c.version) << c.text;
    // Versions compare part by part as numbers, the first part weighing most, so 0.99.99 is still
    // older than 1.0.0.
    EXPECT_LT(*parseVersionText("0.30.0"), *parseVersionText("0.31.0"));
    EXPECT_LT(*parseVersionText("0.29.9"), *parseVersionText("0.30.0"));
    EXPECT_LT(*parseVersionText("0.99.99"), *parseVersionText("1.0.0"));
}

}  // namespace
}  // namespace vandrel
