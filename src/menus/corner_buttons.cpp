/*
 * Draws two round buttons and tells which of them a point presses, with one function for both
 * jobs. When the pass carries a draw list, circles, figures, badge and hover captions go into it.
 * The press test uses the same rectangles as the hover test, so what lights up is what answers.
 */
#include "menus/corner_buttons.h"

#include "ui/caption_log.h"
#include "ui/palette.h"
#include "ui/list_widgets.h"
#include "ui/widgets.h"

namespace vandrel {

namespace {

// Centres of the header's rectangles: 810 + 66 / 2 = 843, 883 + 59 / 2 = 912.5, 10 + 52 / 2 = 36.
// The figures and the badge have coordinates of their own and must move along with them.
constexpr float kFriendsX = 843, kPilotX = 912.5f, kCentreY = 36;

void drawCircle(DrawList& list, float x, bool hovered) {
    list.circle({x, kCentreY}, 23, hovered ? palette::line : palette::panel);
    list.ring({x, kCentreY}, 22, 23, 0, 360, 48, palette::dimText);
}

// A person: a head and the upper half of a disc for the shoulders.
void drawPerson(DrawList& list, Vector2 head, float headRadius, Vector2 shoulders, float shoulderRadius, Color colour) {
    list.circle(head, headRadius, colour);
    list.sector(shoulders, shoulderRadius, 180, 360, 24, colour);
}

void drawCaption(DrawList& list, float x, const char* text) {
    list.rect({x - 32, 62, 64, 21}, palette::panel);
    listLabel(list, text, x, 63, 16, palette::text, true);
}

void drawCornerButtons(DrawList& list, Vector2 pointer, int32_t badgeCount, const std::string& pilotName) {
    // Pictures without a caption: the captions log knows them by their tooltips.
    noteCaption("Friends", corner_buttons::friends, true);
    noteCaption("Pilot", corner_buttons::pilot, true);
    const bool overFriends = hit(pointer, corner_buttons::friends);
    const bool overPilot = hit(pointer, corner_buttons::pilot);

    drawCircle(list, kFriendsX, overFriends);
    // The rear figure goes first, so the larger one in front covers it where their shoulders
    // overlap.
    drawPerson(list, {849, 30}, 5, {849, 43}, 7.5f, palette::dimText);
    drawPerson(list, {838, 31}, 6, {838, 46.6f}, 9, palette::text);

    drawCircle(list, kPilotX, overPilot);
    if (!pilotName.empty())
        listLabel(list, pilotName.substr(0, 1), kPilotX, 24, 24, palette::accent, true);
    else
        drawPerson(list, {kPilotX, 29}, 7, {kPilotX, 47.2f}, 10.5f, palette::accent);

    if (badgeCount != 0) {
        list.circle({861, 21}, 12, palette::accent);
        // 99 is still written out; from 100 on the text stays three characters long.
        listLabel(list, badgeCount >= 100 ? "99+" : std::to_string(badgeCount), 861, 14, 14, palette::background, true);
    }
    if (overFriends) drawCaption(list, kFriendsX, "Friends");
    if (overPilot) drawCaption(list, kPilotX, "Pilot");
}

}  // namespace

CornerButton cornerButtons(PanelPass& pass, int32_t badgeCount, const std::string& pilotName) {
    if (DrawList* list = pass.list) drawCornerButtons(*list, pass.point, badgeCount, pilotName);
    // The rectangles do not overlap (876 against 883), so the order of the tests does not matter.
    if (pass.pressed(corner_buttons::friends)) return CornerButton::Friends;
    if (pass.pressed(corner_buttons::pilot)) return CornerButton::Pilot;
    return CornerButton::None;
}

CornerButton clickCornerButtons(Vector2 point) {
    PanelPass pass = PanelPass::pressing(point);
    // Badge count and name affect only the drawing, so placeholders do here.
    return cornerButtons(pass, 0, {});
}

}  // namespace vandrel
