// An IP network written as an address or an address with a prefix length ("10.0.0.5",
// "10.0.0.0/24", "2001:db8::/32"), and whether an address falls in one of a list of them.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace vandrel {

// IPv4 networks are kept as IPv4-mapped IPv6 ones, so one comparison serves both families.
struct AddressNetwork {
    std::array<unsigned char, 16> bytes{};
    int prefixBits = 128;
};

// Nothing for text that is no address, or whose prefix is out of range for its family.
std::optional<AddressNetwork> parseAddressNetwork(std::string_view text);

// An address in IPv4 or IPv6 form (a zone suffix is ignored); not an address: false.
bool inAnyNetwork(const std::vector<AddressNetwork>& networks, std::string_view address);

}  // namespace vandrel
