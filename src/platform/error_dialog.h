#pragma once

#include <string>

namespace vandrel {

// Reports an error the program cannot recover from: the text goes to standard error and,
// when a desktop dialog tool (zenity or kdialog) is on PATH and a display is set, it is also
// shown as a modal error dialog with the title. Returns once the dialog is closed.
void showErrorDialog(const std::string& title, const std::string& text);

}  // namespace vandrel
