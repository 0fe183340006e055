/*
 * Writes the text to standard error and flushes it before the message box blocks, so the output
 * does not wait for the user.
 */
#include "platform/error_dialog.h"

#include <windows.h>

#include <cstdio>

#include "platform/wide_text.h"

namespace vandrel {

void showErrorDialog(const std::string& title, const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    MessageBoxW(nullptr, wideText(text).c_str(), wideText(title).c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace vandrel
