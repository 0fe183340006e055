/*
 * Writes the current screen, overlays and captions to a file for a test to read, and does nothing
 * when no file is set.
 */
#include "app/test_captions.h"

#include <filesystem>
#include <fstream>
#include <system_error>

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
    // The overlay line goes in right after the first line.
    text.insert(text.find('\n') + 1, overlays + "\n");
    if (text == lastWritten) return;
    const std::string temporary = file + ".tmp";
    {
        // The inner scope closes the stream before the rename, which Windows can refuse for an
        // open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) return;
    }
    // Over the file the test reads: std::rename does not replace an existing file on Windows.
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    // Remembered only on success, so a failed write is tried again next time.
    if (!error) lastWritten = std::move(text);
}

}  // namespace vandrel
