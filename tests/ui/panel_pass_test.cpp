#include "ui/panel_pass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/text_entry.h"

namespace vandrel {
namespace {

// Three buttons, the second disabled and the third overlapping the first: which one each pass
// says was pressed.
std::vector<int> runPanel(PanelPass& pass) {
    std::vector<int> pressed;
    if (pass.button({100, 100, 100, 40}, "One", true)) pressed.push_back(1);
    if (pass.button({100, 150, 100, 40}, "Two", false, false)) pressed.push_back(2);
    if (pass.button({150, 100, 100, 40}, "Three", false)) pressed.push_back(3);
    pass.text("Title", 480, 20, 30, WHITE, true);
    return pressed;
}

TEST(PanelPass, TheFirstEnabledButtonUnderThePressTakesItAndDrawingPressesNothing) {
    struct Case {
        Vector2 point;
        std::vector<int> pressed;
    };
    const Case cases[] = {
        {{120, 110}, {1}},     // only the first
        {{170, 110}, {1}},     // the first and third overlap: the first takes it
        {{220, 110}, {3}},     // only the third
        {{120, 160}, {}},      // the disabled button takes nothing
        {{200, 120}, {3}},     // right edge of the first is outside it
        {{500, 500}, {}},
    };
    for (const Case& c : cases) {
        PanelPass press = PanelPass::pressing(c.point);
        EXPECT_EQ(runPanel(press), c.pressed) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(press.taken, !c.pressed.empty());

        DrawList list;
        PanelPass draw = PanelPass::drawing(list, c.point);
        EXPECT_TRUE(runPanel(draw).empty());
        std::vector<std::string> texts;
        for (const DrawCommand& command : list.commands)
            if (command.op == DrawOp::Text) texts.push_back(list.textAt(command));
        EXPECT_EQ(texts, (std::vector<std::string>{"One", "Two", "Three", "Title"}));
    }
}

TEST(TextEntry, CharactersFitInTheLimitAndBackspaceTakesWholeCharacters) {
    const TextEntryRules digits{3, [](int c) { return c >= '0' && c <= '9'; }};
    std::string code;
    applyTyping(code, {{'1', 'x', '2', '3', '4'}, {}}, digits);
    EXPECT_EQ(code, "123");
    applyTyping(code, {{}, {5, false}}, digits);
    EXPECT_EQ(code, "");

    const TextEntryRules name{4, nullptr};
    std::string text = "ab";
    EXPECT_FALSE(typeCharacter(text, 0x20AC, name)) << "three bytes after two do not fit in four";
    EXPECT_TRUE(typeCharacter(text, 0xE9, name));
    EXPECT_EQ(text, "ab\xC3\xA9");
    EXPECT_FALSE(typeCharacter(text, 9, name));
    eraseCharacter(text);
    EXPECT_EQ(text, "ab");
}

}  // namespace
}  // namespace vandrel
