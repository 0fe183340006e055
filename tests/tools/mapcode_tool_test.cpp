// The map-code tool's line handling and canonical check, in memory.
#include <gtest/gtest.h>

#include <string>

#include "mapgen/map_spec.h"
#include "tools/mapcode/mapcode_tool.h"

namespace vandrel {
namespace {

using namespace std::string_literals;

const std::string kCode = "VD1-12345-7-0-50-1-0-1";
// The listing of the same map as kCode, so either form must give this text.
const std::string kListing =
    "VA1.0.1.Sector~00003039.Sol,711,110,1,32,3.Lyra,344,94,0,7,2.Mira,733,217,0,9,3."
    "Vela,416,187,0,13,4.Corvus,532,172,0,9,3.Pavo,199,305,0,7,2.Antares,33,126,2,32,3";

TEST(MapcodeTool, PrintsTheListingOfTheFirstLine) {
    EXPECT_EQ(runMapcodeTool(kCode), kListing);
    EXPECT_EQ(runMapcodeTool(kCode + "\n"), kListing);
    EXPECT_EQ(runMapcodeTool(kCode + "\nanything else\n"), kListing);
    // A listing is already the output form and comes back unchanged.
    EXPECT_EQ(runMapcodeTool(kListing + "\n"), kListing);
    // The game reads the same map from the same code.
    EXPECT_EQ(parseMapCode(kCode)->listingCode(), kListing);
}

TEST(MapcodeTool, RefusesInvalidOrNonCanonicalLines) {
    // Each of the seven numbers in the code gets a leading zero in turn. The line that starts with
    // a line feed fails because its first line is empty, and the "s" suffix keeps the NUL, which a
    // plain literal would lose as its end.
    const std::string inputs[] = {
        "",
        "\n",
        "\n" + kCode,
        kCode + "\r\n",
        " " + kCode,
        "VD1-012345-7-0-50-1-0-1",
        "VD1-12345-07-0-50-1-0-1",
        "VD1-12345-7-00-50-1-0-1",
        "VD1-12345-7-0-050-1-0-1",
        "VD1-12345-7-0-50-01-0-1",
        "VD1-12345-7-0-50-1-00-1",
        "VD1-12345-7-0-50-1-0-01",
        "VD1-12345-7-0-50-1-0-3",
        "VA1.0.1.M.Sol,-0,197,1,32,3.Lyra,400,84,0,7,2.Antares,768,310,2,32,3",
        "VA1.0.1.M.S*l,32,197,1,32,3.Lyra,400,84,0,7,2.Antares,768,310,2,32,3",
        kCode.substr(0, 10) + "\0"s + kCode.substr(10),
    };
    for (const std::string& input : inputs) EXPECT_FALSE(runMapcodeTool(input)) << input;
}

TEST(MapcodeTool, LineLengthLimit) {
    EXPECT_EQ(readCodeLine([] { return -1; }), std::nullopt);
    const std::string longest(kMaxCodeLine, 'x');
    // Feeds the text one byte per call, with "next" kept between calls. The cast matters for the
    // last check: "\xff" must arrive as 255, since as a signed char it would be -1, the end of
    // input.
    auto reader = [](const std::string& input) {
        return readCodeLine([&, next = size_t(0)]() mutable {
            return next < input.size() ? int(static_cast<unsigned char>(input[next++])) : -1;
        });
    };
    EXPECT_EQ(reader(longest), longest);
    EXPECT_EQ(reader(longest + "\n"), longest);
    // One character over kMaxCodeLine refuses the line instead of cutting it short; the line feed
    // above does not count towards the limit.
    EXPECT_EQ(reader(longest + "x"), std::nullopt);
    EXPECT_EQ(reader("a\rb\n"), "a\rb");
    EXPECT_EQ(reader("\xff\n"), "\xff");
}

}  // namespace
}  // namespace vandrel
