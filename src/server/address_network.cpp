/*
 * Parses networks and tests addresses against them. Both sides go through addressBytes, which
 * turns either family into 16 bytes, so that contains only has to compare leading bits.
 */
#include "server/address_network.h"

#include <arpa/inet.h>

#include <cstring>
#include <string>

#include "protocol/request_reader.h"

namespace vandrel {
namespace {

constexpr int kMappedPrefixBits = 96;

// IPv4 text fills the last four bytes behind the ff ff mark. isV4 is true only for dotted text,
// not for a mapped address written as IPv6.
std::optional<std::array<unsigned char, 16>> addressBytes(std::string_view address, bool& isV4) {
    std::string text(address);
    const size_t zone = text.find('%');
    if (zone != std::string::npos) text.resize(zone);
    std::array<unsigned char, 16> bytes{};
    isV4 = inet_pton(AF_INET, text.c_str(), bytes.data() + 12) == 1;
    if (isV4) {
        bytes[10] = bytes[11] = 0xff;
        return bytes;
    }
    if (inet_pton(AF_INET6, text.c_str(), bytes.data()) == 1) return bytes;
    return std::nullopt;
}

bool contains(const AddressNetwork& network, const std::array<unsigned char, 16>& bytes) {
    const int whole = network.prefixBits / 8;
    if (std::memcmp(network.bytes.data(), bytes.data(), size_t(whole)) != 0) return false;
    const int rest = network.prefixBits % 8;
    // Also keeps a full 128-bit prefix from reading a seventeenth byte.
    if (rest == 0) return true;
    // For a prefix of 20 bits, two bytes are compared whole and this mask is 0xf0.
    const unsigned char mask = (unsigned char)(0xff << (8 - rest));
    return (network.bytes[whole] & mask) == (bytes[whole] & mask);
}

}  // namespace

std::optional<AddressNetwork> parseAddressNetwork(std::string_view text) {
    const size_t slash = text.find('/');
    // A zone is refused here, though addressBytes would drop it.
    if (text.find('%') != std::string_view::npos) return std::nullopt;
    bool isV4 = false;
    const auto bytes = addressBytes(text.substr(0, slash), isV4);
    if (!bytes) return std::nullopt;
    AddressNetwork network{*bytes, 128};
    if (slash != std::string_view::npos) {
        const auto bits = readPlainInt(std::string(text.substr(slash + 1)));
        if (!bits || *bits < 0 || *bits > (isV4 ? 32 : 128)) return std::nullopt;
        network.prefixBits = int(*bits) + (isV4 ? kMappedPrefixBits : 0);
    }
    return network;
}

bool inAnyNetwork(const std::vector<AddressNetwork>& networks, std::string_view address) {
    if (networks.empty()) return false;
    bool isV4 = false;
    const auto bytes = addressBytes(address, isV4);
    if (!bytes) return false;
    for (const AddressNetwork& network : networks)
        if (contains(network, *bytes)) return true;
    return false;
}

}  // namespace vandrel
