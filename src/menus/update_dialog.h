// "Update available": shown over everything while a newer version has been announced; it
// takes every click until the player answers it.
#pragma once

#include <raylib.h>

#include <string>

#include "ui/panel_pass.h"

namespace vandrel {

namespace update_dialog {
inline constexpr Rectangle download{280, 305, 192, 48};
inline constexpr Rectangle later{488, 305, 192, 48};
}  // namespace update_dialog

// The downloads page of the public web site.
std::string downloadsPageUrl();

// The dialog, drawn or answering a press: "Download" and "Later" clear `pendingVersion`;
// every other press is ignored. True when the downloads page is to be opened.
bool updateDialog(PanelPass& pass, std::string& pendingVersion);
bool clickUpdateDialog(std::string& pendingVersion, Vector2 point);

}  // namespace vandrel
