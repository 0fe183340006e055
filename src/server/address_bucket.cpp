/*
 * Reduces an address to the text it is counted under, by parsing it as IPv6; text that does not
 * parse, plain IPv4 included, comes back as given.
 */
#include "server/address_bucket.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>

namespace vandrel {

std::string addressBucket(std::string_view address) {
    std::string text(address);
    // inet_pton accepts no zone, so "fe80::1%eth0" is cut to "fe80::1".
    const size_t zone = text.find('%');
    if (zone != std::string::npos) text.resize(zone);
    unsigned char bytes[16];
    if (inet_pton(AF_INET6, text.c_str(), bytes) != 1) return std::string(address);
    static const unsigned char kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    char out[64];
    if (std::memcmp(bytes, kMappedPrefix, sizeof kMappedPrefix) == 0) {
        std::snprintf(out, sizeof out, "%u.%u.%u.%u", bytes[12], bytes[13], bytes[14], bytes[15]);
        return out;
    }
    // Only the first eight bytes are written, as four hexadecimal groups.
    std::snprintf(out, sizeof out, "%x:%x:%x:%x::/64", (bytes[0] << 8) | bytes[1], (bytes[2] << 8) | bytes[3],
                  (bytes[4] << 8) | bytes[5], (bytes[6] << 8) | bytes[7]);
    return out;
}

}  // namespace vandrel
