// Writes the pictures as PNG files whose rows are all stored unfiltered. The game decodes such
// a file about three times as fast as one with per-row prediction filters (the loader undoes
// the filters pixel by pixel), which counts at start-up, and for these soft pictures the file
// is no larger.
#pragma once

#include <raylib.h>

#include <string>

namespace vandrel::assets {

// An R8G8B8A8 image as an 8-bit RGBA PNG; false if the image has another format or the file
// cannot be written.
bool writeUnfilteredPng(const Image& image, const std::string& path);

}  // namespace vandrel::assets
