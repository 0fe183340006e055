// Room codes and friend codes: random decimal digits from the system's random source, drawn
// again while the store already holds the code.
#pragma once

#include <cstdio>
#include <random>
#include <string>

namespace vandrel {

// Empty when 200 draws were all taken.
template <typename InUse>
std::string freshCode(int digits, InUse inUse) {
    std::random_device device;
    uint32_t limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    for (int attempt = 0; attempt < 200; ++attempt) {
        char code[12];
        std::snprintf(code, sizeof code, "%0*u", digits, unsigned(device() % limit));
        if (!inUse(std::string(code))) return code;
    }
    return {};
}

}  // namespace vandrel
