// Map links: the share link and every accepted and refused link form.
#include <gtest/gtest.h>

#include <string>

#include "mapgen/map_spec.h"

namespace vandrel {
namespace {

// Parses texts built around one known map code and compares the outcome with the map that the bare
// code gives. An accepted form must yield an equal MapSpec, and a refused one must yield nothing,
// so surrounding text can never alter the map. The last test covers the length limit, which
// applies to the raw text.
const std::string kCode = "VD1-12345-7-0-50-1-0-1";
const std::string kHost = VANDREL_PUBLIC_WEB_HOST;

// Dereferences without a check, so kCode must stay a code that parseMapCode accepts.
MapSpec exampleMap() { return *parseMapCode(kCode); }

TEST(MapLink, ShareLinkWrapsTheCode) {
    EXPECT_EQ(exampleMap().shareLink(), "https://" + kHost + "/Vandrel/?map=" + kCode);
    const auto listing = parseMapCode(exampleMap().listingCode());
    ASSERT_TRUE(listing);
    // The listing's link carries its own code(), which need not equal kCode.
    EXPECT_EQ(listing->shareLink(), "https://" + kHost + "/Vandrel/?map=" + listing->code());
    EXPECT_EQ(parseMapLink(listing->shareLink()), listing);
}

TEST(MapLink, AcceptedForms) {
    const std::string texts[] = {
        kCode,
        exampleMap().shareLink(),
        "vandrel://map/" + kCode,
        "https://" + kHost + "/Vandrel/?map=" + kCode,
        "https://www." + kHost + "/Vandrel/?map=" + kCode,
        "http://127.0.0.1:47832/Vandrel/?map=" + kCode,
        "  " + kCode + "\r\n",
        "\t\n vandrel://map/" + kCode + " \t",
        "VD1-012345-7-0-50-1-0-1",
    };
    for (const std::string& text : texts) EXPECT_EQ(parseMapLink(text), exampleMap()) << text;
}

TEST(MapLink, RefusedForms) {
    // Prefixes match by exact case, plain http is refused for the public host, and nothing may
    // follow the code. Blanks are trimmed only at the ends of the whole text, so one after "map/"
    // is refused.
    const std::string texts[] = {
        "",
        " \t\r\n",
        "vandrel://map/",
        "Vandrel://map/" + kCode,
        "VANDREL://MAP/" + kCode,
        "HTTPS://" + kHost + "/Vandrel/?map=" + kCode,
        "https://" + kHost + "/vandrel/?map=" + kCode,
        "http://" + kHost + "/Vandrel/?map=" + kCode,
        "http://127.0.0.1:47833/Vandrel/?map=" + kCode,
        "http://localhost:47832/Vandrel/?map=" + kCode,
        "https://" + kHost + "/Vandrel/?map=" + kCode + "&from=chat",
        "vandrel://map/" + kCode + "/",
        "vandrel://map/vandrel://map/" + kCode,
        "vandrel://map/ " + kCode,
        "https://" + kHost + "/Vandrel/?friend=12345678",
    };
    for (const std::string& text : texts) EXPECT_FALSE(parseMapLink(text)) << text;
}

TEST(MapLink, LengthIsMeasuredBeforeTrimming) {
    const std::string link = exampleMap().shareLink();
    // Spaces, link and the two line-end characters add up to exactly 3128, the longest accepted
    // text. One more space makes 3129, refused although the trimmed link is unchanged.
    std::string padded = std::string(3128 - link.size() - 2, ' ') + link + "\r\n";
    ASSERT_EQ(padded.size(), 3128u);
    EXPECT_EQ(parseMapLink(padded), exampleMap());
    padded = " " + padded;
    EXPECT_FALSE(parseMapLink(padded));
}

}  // namespace
}  // namespace vandrel
