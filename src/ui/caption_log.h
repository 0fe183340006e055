// A switch for the end-to-end tests only: with VANDREL_TEST_CAPTIONS naming a file, every button
// the frame draws notes its caption and rectangle here, and the run loop writes them with the
// current screen's name whenever they change, so a test clicks a button by its caption and
// waits for a screen by its name.
#pragma once

#include <raylib.h>

#include <string>
#include <string_view>
#include <vector>

namespace vandrel {

struct Caption {
    std::string text;
    Rectangle rect{};
    bool enabled = true;
};

// The file named by VANDREL_TEST_CAPTIONS, read once; empty when the switch is off.
const std::string& captionFile();
// Notes a drawn button while the switch is on.
void noteCaption(std::string_view text, Rectangle rect, bool enabled);
// The buttons noted since the last call.
std::vector<Caption> takeCaptions();
// "screen NAME", then one line per button: "button X Y W H ENABLED TEXT".
std::string captionText(std::string_view screen, const std::vector<Caption>& captions);

}  // namespace vandrel
