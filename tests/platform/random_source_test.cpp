// Identifiers from the system's random source.
#include <gtest/gtest.h>

#include <set>

#include "platform/random_source.h"

namespace vandrel {
namespace {

TEST(RandomId, ThirtyTwoLowercaseHexDigitsAndNeverTheSameTwice) {
    std::set<std::string> seen;
    std::set<char> digits;
    for (int i = 0; i < 200; ++i) {
        const std::string id = makeRandomId();
        ASSERT_EQ(id.size(), 32u);
        for (char c : id) {
            ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << id;
            digits.insert(c);
        }
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
    EXPECT_EQ(digits.size(), 16u);  // every digit turns up in 6,400 draws
}

}  // namespace
}  // namespace vandrel
