// Writes the pictures as PNG files whose rows are all stored unfiltered. The game decodes such
// a file about three times as fast as one with per-row prediction filters (the loader undoes
// the filters pixel by pixel), which counts at start-up, and for these soft pictures the file
// is no larger.
#pragma once

#include <raylib.h>

#include <string>
#include <vector>

namespace vandrel::assets {

// The PNG file of an R8G8B8A8 image, in memory; empty if the image has another format.
std::vector<unsigned char> unfilteredPng(const Image& image);

// An R8G8B8A8 image as an 8-bit RGBA PNG; false if the image has another format or the file
// cannot be written.
bool writeUnfilteredPng(const Image& image, const std::string& path);
// Writes the bytes as the whole file; false if it cannot be written.
bool writeBytes(const std::vector<unsigned char>& bytes, const std::string& path);

}  // namespace vandrel::assets
