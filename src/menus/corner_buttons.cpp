#include "menus/corner_buttons.h"

#include "ui/caption_log.h"
#include "ui/palette.h"
#include "ui/widgets.h"

namespace vandrel {

namespace {

constexpr float kFriendsX = 843, kPilotX = 912.5f, kCentreY = 36;

void drawCircle(float x, bool hovered) {
    DrawCircleV({x, kCentreY}, 23, hovered ? palette::line : palette::panel);
    DrawRing({x, kCentreY}, 22, 23, 0, 360, 48, palette::dimText);
}

// A person: a head and the upper half of a disc for the shoulders.
void drawPerson(Vector2 head, float headRadius, Vector2 shoulders, float shoulderRadius, Color colour) {
    DrawCircleV(head, headRadius, colour);
    DrawCircleSector(shoulders, shoulderRadius, 180, 360, 24, colour);
}

void drawCaption(float x, const char* text) {
    DrawRectangleRec({x - 32, 62, 64, 21}, palette::panel);
    label(text, x, 63, 16, palette::text, true);
}

}  // namespace

void drawCornerButtons(Vector2 pointer, int32_t badgeCount, const std::string& pilotName) {
    // Pictures without a caption: the captions log knows them by their tooltips.
    noteCaption("Friends", corner_buttons::friends, true);
    noteCaption("Pilot", corner_buttons::pilot, true);
    const bool overFriends = hit(pointer, corner_buttons::friends);
    const bool overPilot = hit(pointer, corner_buttons::pilot);

    drawCircle(kFriendsX, overFriends);
    drawPerson({849, 30}, 5, {849, 43}, 7.5f, palette::dimText);
    drawPerson({838, 31}, 6, {838, 46.6f}, 9, palette::text);

    drawCircle(kPilotX, overPilot);
    if (!pilotName.empty())
        label(pilotName.substr(0, 1), kPilotX, 24, 24, palette::accent, true);
    else
        drawPerson({kPilotX, 29}, 7, {kPilotX, 47.2f}, 10.5f, palette::accent);

    if (badgeCount != 0) {
        DrawCircleV({861, 21}, 12, palette::accent);
        label(badgeCount >= 100 ? "99+" : std::to_string(badgeCount), 861, 14, 14, palette::background, true);
    }
    if (overFriends) drawCaption(kFriendsX, "Friends");
    if (overPilot) drawCaption(kPilotX, "Pilot");
}

CornerButton clickCornerButtons(Vector2 point) {
    if (hit(point, corner_buttons::friends)) return CornerButton::Friends;
    if (hit(point, corner_buttons::pilot)) return CornerButton::Pilot;
    return CornerButton::None;
}

}  // namespace vandrel
