#pragma once

#include <string>

namespace vandrel {

// Reports an error the program cannot recover from: the text goes to standard error and is
// shown as a modal error box with the title (on Windows a message box; on Linux when a desktop
// dialog tool, zenity or kdialog, is on PATH and a display is set). Returns once it is closed.
void showErrorDialog(const std::string& title, const std::string& text);

}  // namespace vandrel
