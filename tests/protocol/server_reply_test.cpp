// Word and line splitting of reply texts and the 32-bit integer field.
#include <gtest/gtest.h>

#include "protocol/server_reply.h"

namespace vandrel {
namespace {

// Checks the text tools for reading replies: splitting into words, a cursor that takes words or
// whole lines in turn, and a strict 32-bit number parser. Words ignore line ends, while lines keep
// everything up to the line feed, even a carriage return.
TEST(ServerReplyText, WordsSplitOnEveryBlankKindAndCrossLines) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(splitWords(" a\tb\r\nc\vd\fe  "), (V{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(splitWords(""), V{});
    EXPECT_EQ(splitWords(" \r\n "), V{});
}

TEST(ServerReplyText, LinesEndAtLineFeedsAndWordsCanFollowALine) {
    ServerReply in("one two\nthree\r\n\nfour five");
    // word() stops right behind the word, so the next line() returns the rest of that line with
    // its leading blank.
    EXPECT_EQ(in.word(), "one");
    EXPECT_EQ(in.line(), " two");
    EXPECT_EQ(in.line(), "three\r");
    EXPECT_EQ(in.line(), "");
    EXPECT_EQ(in.word(), "four");
    EXPECT_EQ(in.line(), " five");
    EXPECT_TRUE(in.atEnd());
    // At the end both calls return nothing, which differs from the empty string of an empty line.
    EXPECT_EQ(in.line(), std::nullopt);
    EXPECT_EQ(in.word(), std::nullopt);
}

TEST(ServerReplyText, IntegersAreSignedDecimalThatFitIn32Bits) {
    const struct {
        const char* word;
        std::optional<int32_t> value;
    } cases[] = {
        {"0", 0}, {"17", 17}, {"-5", -5}, {"+5", 5}, {"007", 7},
        {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}, {"000000000000042", 42},
        {"2147483648", std::nullopt}, {"-2147483649", std::nullopt}, {"99999999999", std::nullopt},
        {"", std::nullopt}, {"-", std::nullopt}, {"1.5", std::nullopt}, {"12a", std::nullopt},
        {"0x10", std::nullopt}, {"--1", std::nullopt}, {" 1", std::nullopt},
    };
    // The whole word must be a number, so neither "12a" nor " 1" is cut down to its valid part.
    for (const auto& c : cases) EXPECT_EQ(parseInt32(c.word), c.value) << "'" << c.word << "'";
}

}  // namespace
}  // namespace vandrel
