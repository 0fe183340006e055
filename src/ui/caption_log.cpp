/*
 * Gathers the buttons drawn into one shared list while the switch is on, hands that list over and
 * empties it on request, and formats a list as text without touching the shared one.
 */
#include "ui/caption_log.h"

#include <cstdio>
#include <cstdlib>

namespace vandrel {

namespace {

std::vector<Caption>& noted() {
    static std::vector<Caption> captions;
    return captions;
}

}  // namespace

const std::string& captionFile() {
    static const std::string file = [] {
        const char* value = std::getenv("VANDREL_TEST_CAPTIONS");
        return std::string(value ? value : "");
    }();
    return file;
}

void noteCaption(std::string_view text, Rectangle rect, bool enabled) {
    // With the switch off nothing is stored, so the list can't grow when nobody takes it.
    if (captionFile().empty() || text.empty()) return;
    noted().push_back({std::string(text), rect, enabled});
}

std::vector<Caption> takeCaptions() {
    std::vector<Caption> captions = std::move(noted());
    // A moved-from vector is valid but its contents are unspecified; clearing makes it surely
    // empty.
    noted().clear();
    return captions;
}

std::string captionText(std::string_view screen, const std::vector<Caption>& captions) {
    std::string text = "screen " + std::string(screen) + "\n";
    for (const Caption& c : captions) {
        // Only the numbers go through this buffer. The caption is appended as a string, so its
        // length is not limited.
        char line[96];
        std::snprintf(line, sizeof line, "button %g %g %g %g %d ", double(c.rect.x), double(c.rect.y),
                      double(c.rect.width), double(c.rect.height), c.enabled ? 1 : 0);
        text += line + c.text + "\n";
    }
    return text;
}

}  // namespace vandrel
