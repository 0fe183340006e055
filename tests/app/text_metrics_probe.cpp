// Checks the play screen's own text widths against raylib's measure of its default font, for
// every printable character alone and in words, at the sizes the screens use. Needs a window
// (the font is loaded with it); prints the first mismatch and exits 1, or "same" and 0.
#include <raylib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ui/text_metrics.h"

int main() {
    SetTraceLogLevel(LOG_WARNING);
    SetConfigFlags(FLAG_WINDOW_HIDDEN);
    InitWindow(200, 100, "metrics-probe");
    if (!IsWindowReady()) return 2;
    std::vector<std::string> texts = {"Captured by rival", "Fleet destroyed", "VICTORY!", "12 arrive / 3t", "+7",
                                      "Next turn at Antares~Prime", ""};
    for (char c = 32; c < 127; ++c) texts.push_back(std::string(1, c) + std::string(3, c));
    int status = 0;
    for (float size : {13.0f, 15.0f, 16.0f, 18.0f, 20.0f, 22.0f, 24.0f, 28.0f, 79.5f}) {
        for (float spacing : {1.0f, 6.5f}) {
            for (const std::string& text : texts) {
                float ours = vandrel::textWidth(text, size, spacing);
                float theirs = MeasureTextEx(GetFontDefault(), text.c_str(), size, spacing).x;
                if (ours != theirs && status == 0) {
                    std::printf("'%s' at %.1f: %.3f, raylib %.3f\n", text.c_str(), size, ours, theirs);
                    status = 1;
                }
            }
        }
    }
    CloseWindow();
    if (status == 0) std::puts("same");
    return status;
}
