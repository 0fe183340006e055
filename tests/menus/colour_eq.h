/*
 * Lets the tests compare raylib colours on all four channels and prints them as numbers, not
 * characters.
 */
#pragma once

#include <raylib.h>

#include <ostream>

inline bool operator==(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

inline std::ostream& operator<<(std::ostream& out, Color c) {
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
