/*
 * Draws the update dialog and answers its presses through the same routine, so the rectangles
 * shown are the ones tested.
 */
#include "menus/update_dialog.h"

#include <cstdio>

#include "ui/palette.h"

#ifndef VANDREL_PUBLIC_WEB_HOST
#error "VANDREL_PUBLIC_WEB_HOST must name the public web host"
#endif

namespace vandrel {

std::string downloadsPageUrl() { return std::string("https://") + VANDREL_PUBLIC_WEB_HOST + "/Vandrel/#downloads"; }

bool updateDialog(PanelPass& pass, std::string& pendingVersion) {
    pass.dim(0.92f);
    pass.panel({235, 157, 490, 225});
    pass.text("Update available", 480, 184, 34, palette::text, true);
    char text[160];
    // snprintf cuts an overlong version to fit the buffer, terminator included.
    std::snprintf(text, sizeof text, "Version %s is ready to download.", pendingVersion.c_str());
    pass.text(text, 480, 245, 21, palette::dimText, true);
    const bool download = pass.button(update_dialog::download, "Download", true);
    // Clearing the version dismisses the dialog for both answers; only the return value tells
    // Download from Later.
    if (download || pass.button(update_dialog::later, "Later", false)) pendingVersion.clear();
    return download;
}

bool clickUpdateDialog(std::string& pendingVersion, Vector2 point) {
    PanelPass pass = PanelPass::pressing(point);
    return updateDialog(pass, pendingVersion);
}

}  // namespace vandrel
