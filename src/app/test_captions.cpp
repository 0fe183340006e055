#include "app/test_captions.h"

#include <cstdio>
#include <fstream>

#include "ui/caption_log.h"

namespace vandrel {

void beginCaptions() {
    if (!captionFile().empty()) takeCaptions();
}

void writeCaptions(const Game& game, std::string& lastWritten) {
    const std::string& file = captionFile();
    if (file.empty()) return;
    std::string text = captionText(screenName(currentScreen(game)), takeCaptions());
    std::string overlays = "overlays";
    for (Overlay overlay : overlaysNow(game)) overlays += std::string(" ") + overlayName(overlay);
    text.insert(text.find('\n') + 1, overlays + "\n");
    if (text == lastWritten) return;
    const std::string temporary = file + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) return;
    }
    if (std::rename(temporary.c_str(), file.c_str()) == 0) lastWritten = std::move(text);
}

}  // namespace vandrel
