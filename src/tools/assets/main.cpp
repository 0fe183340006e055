// Draws the pictures the game shows into the given folder: galaxy-icon.png and
// victory-homecoming.png.
#include <raylib.h>

#include <cstdio>
#include <string>

#include "tools/assets/pictures.h"
#include "tools/assets/png_file.h"

namespace {

// Takes over the image and unloads it whether or not the write succeeded, so the caller must not
// use it afterwards.
bool save(Image image, const std::string& path) {
    bool saved = vandrel::assets::writeUnfilteredPng(image, path);
    UnloadImage(image);
    if (!saved) std::fprintf(stderr, "vandrel-assets: could not write %s\n", path.c_str());
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vandrel-assets FOLDER\n");
        return 2;
    }
    // Silences raylib's messages below warnings.
    SetTraceLogLevel(LOG_WARNING);
    std::string folder = argv[1];
    bool ok = save(vandrel::assets::drawGalaxyIcon(), folder + "/galaxy-icon.png");
    // save stands before && ok, so the second picture is written even if the first failed; either
    // failure gives exit code 1.
    ok = save(vandrel::assets::drawHomecoming(), folder + "/victory-homecoming.png") && ok;
    return ok ? 0 : 1;
}
