// "Update available": shown over everything while a newer version has been announced; it
// takes every click until the player answers it.
#pragma once

#include <raylib.h>

#include <string>

namespace vandrel {

namespace update_dialog {
inline constexpr Rectangle download{280, 305, 192, 48};
inline constexpr Rectangle later{488, 305, 192, 48};
}  // namespace update_dialog

// The downloads page of the public web site.
std::string downloadsPageUrl();

void drawUpdateDialog(const std::string& pendingVersion, Vector2 pointer);

// "Download" and "Later" clear `pendingVersion`; every other click is ignored. True when
// the downloads page is to be opened.
bool clickUpdateDialog(std::string& pendingVersion, Vector2 point);

}  // namespace vandrel
