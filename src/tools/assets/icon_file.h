// The program icon for Windows: a .ico file holding the picture at every size Explorer and
// the task bar ask for, each stored as a PNG (which Windows reads in icons since Vista).
#pragma once

#include <raylib.h>

#include <string>
#include <vector>

namespace vandrel::assets {

// The sizes in the icon, largest first: 256 for large tiles down to 16 for title bars.
inline const std::vector<int> kIconSizes = {256, 128, 64, 48, 32, 24, 16};

// The .ico file of a square R8G8B8A8 picture scaled to each of the sizes; empty if the
// picture is not square or has another format.
std::vector<unsigned char> iconFile(const Image& square, const std::vector<int>& sizes);

// The square of the main menu's picture that frames its galaxy, for the icon.
Image galaxySquare(const Image& galaxyPicture);

}  // namespace vandrel::assets
