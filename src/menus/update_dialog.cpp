#include "menus/update_dialog.h"

#include <cstdio>

#include "ui/palette.h"
#include "ui/widgets.h"

#ifndef VANDREL_PUBLIC_WEB_HOST
#error "VANDREL_PUBLIC_WEB_HOST must name the public web host"
#endif

namespace vandrel {

std::string downloadsPageUrl() { return std::string("https://") + VANDREL_PUBLIC_WEB_HOST + "/Vandrel/#downloads"; }

void drawUpdateDialog(const std::string& pendingVersion, Vector2 pointer) {
    dim(0.92f);
    panel({235, 157, 490, 225});
    label("Update available", 480, 184, 34, palette::text, true);
    char text[160];
    std::snprintf(text, sizeof text, "Version %s is ready to download.", pendingVersion.c_str());
    label(text, 480, 245, 21, palette::dimText, true);
    button(update_dialog::download, "Download", true, pointer, true);
    button(update_dialog::later, "Later", false, pointer, true);
}

bool clickUpdateDialog(std::string& pendingVersion, Vector2 point) {
    const bool download = hit(point, update_dialog::download);
    if (download || hit(point, update_dialog::later)) pendingVersion.clear();
    return download;
}

}  // namespace vandrel
