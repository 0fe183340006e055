// A printf-style text for the screens' labels, which are short: at most 255 bytes are kept.
#pragma once

#include <cstdio>
#include <string>

namespace vandrel {

template <class... Args>
std::string printfText(const char* pattern, Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

}  // namespace vandrel
