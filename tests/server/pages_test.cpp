// Reading the link pages' query text, and the escaping every page value goes through.
#include <gtest/gtest.h>

#include "server/pages.h"

namespace vandrel {
namespace {

TEST(PageQuery, ReadsTheFirstMapOrFriendKeyAndDecodesEscapes) {
    struct Case {
        std::string query;
        std::optional<PageQuery> expected;
    };
    // A nullopt means the query is refused, while an empty PageQuery means it holds neither key. A
    // plus stays a plus, %7E becomes a tilde, and hex digits may be in either case. The long row
    // is over the limit by the four bytes of "map=".
    const Case cases[] = {
        {"", PageQuery{}},
        {"utm=1&x", PageQuery{}},
        {"map=VD1-1-2-3", PageQuery{PageKind::Map, "VD1-1-2-3"}},
        {"friend=12345678", PageQuery{PageKind::Friend, "12345678"}},
        {"x=1&friend=12345678&map=VD1", PageQuery{PageKind::Friend, "12345678"}},
        {"map=VA1.0.1.A%7EB", PageQuery{PageKind::Map, "VA1.0.1.A~B"}},
        {"map=a+b", PageQuery{PageKind::Map, "a+b"}},
        {"map=", PageQuery{PageKind::Map, ""}},
        {"map", PageQuery{PageKind::Map, ""}},
        {"map=%3c%3E", PageQuery{PageKind::Map, "<>"}},
        {"map=%", std::nullopt},
        {"map=%4", std::nullopt},
        {"map=%zz", std::nullopt},
        {"map=" + std::string(kMaxPageQueryBytes, 'a'), std::nullopt},
        {"other=%zz&map=1", PageQuery{PageKind::Map, "1"}},  // only the keys that count are decoded
    };
    for (const Case& c : cases) EXPECT_EQ(readPageQuery(c.query), c.expected) << c.query;
}

TEST(PageQuery, EscapesEveryMarkupCharacter) {
    // The ampersand that starts an entity such as &lt; must not be escaped a second time.
    EXPECT_EQ(htmlEscaped("<a href=\"x\">Tom's & Co</a>"),
              "&lt;a href=&quot;x&quot;&gt;Tom&#39;s &amp; Co&lt;/a&gt;");
    EXPECT_EQ(htmlEscaped("VD1-1-2~3"), "VD1-1-2~3");
}

TEST(Pages, InvalidCodesGiveTheFriendlyPageWithStatus400) {
    // The form of the code decides before the pilot row does: "12345678x" gives 400 even though a
    // row is handed in.
    for (const Page& page : {mapPage("VD1-1"), mapPage("<b>"), invitePage("1234567", std::nullopt),
                             invitePage("12345678x", PilotRow{1, "12345678", "Ace"}), badLinkPage()}) {
        EXPECT_EQ(page.status, 400);
        EXPECT_NE(page.html.find("This link is not valid"), std::string::npos);
        EXPECT_EQ(page.html.find("<b>"), std::string::npos);
    }
    // Eight digits are a well-formed code, so with no pilot behind it the status is 404, not 400.
    EXPECT_EQ(invitePage("12345678", std::nullopt).status, 404);
    EXPECT_EQ(invitePage("12345678", PilotRow{1, "12345678", "Ace"}).status, 200);
}

}  // namespace
}  // namespace vandrel
