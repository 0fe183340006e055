// Draws the pictures the game shows into the given folder: galaxy-icon.png and
// victory-homecoming.png. With --icon it writes the Windows program icon instead, drawn from
// the same galaxy.
#include <raylib.h>

#include <cstdio>
#include <string>

#include "tools/assets/icon_file.h"
#include "tools/assets/pictures.h"
#include "tools/assets/png_file.h"

namespace {

// Takes over the image: its pixels are freed whether or not the write succeeds, so callers pass a
// freshly drawn picture and must not use it afterwards.
bool save(Image image, const std::string& path) {
    bool saved = vandrel::assets::writeUnfilteredPng(image, path);
    UnloadImage(image);
    if (!saved) std::fprintf(stderr, "vandrel-assets: could not write %s\n", path.c_str());
    return saved;
}

// The square is a cropped copy with pixels of its own, so both images need unloading. An empty
// icon, the sign of a failed encoding, is reported like a failed write and leaves the file
// untouched.
bool saveIcon(const std::string& path) {
    Image galaxy = vandrel::assets::drawGalaxyIcon();
    Image square = vandrel::assets::galaxySquare(galaxy);
    const auto icon = vandrel::assets::iconFile(square, vandrel::assets::kIconSizes);
    const bool saved = !icon.empty() && vandrel::assets::writeBytes(icon, path);
    UnloadImage(square);
    UnloadImage(galaxy);
    if (!saved) std::fprintf(stderr, "vandrel-assets: could not write %s\n", path.c_str());
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    SetTraceLogLevel(LOG_WARNING);
    if (argc == 3 && std::string(argv[1]) == "--icon") return saveIcon(argv[2]) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: vandrel-assets FOLDER | --icon FILE.ico\n");
        return 2;
    }
    std::string folder = argv[1];
    bool ok = save(vandrel::assets::drawGalaxyIcon(), folder + "/galaxy-icon.png");
    // save() stands before && so that the second picture is still attempted when the first failed;
    // either failure gives exit code 1.
    ok = save(vandrel::assets::drawHomecoming(), folder + "/victory-homecoming.png") && ok;
    return ok ? 0 : 1;
}
