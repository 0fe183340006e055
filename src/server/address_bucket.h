// The unit the per-address limits count: an IPv4 address as it is, an IPv6 address by its /64
// (one subscriber's network, whose 2^64 addresses would otherwise each count afresh).
#pragma once

#include <string>
#include <string_view>

namespace vandrel {

// "2001:db8:1:2::/64" for any address in that network; an IPv4 address, also one mapped into
// IPv6, as its dotted form; any other text unchanged.
std::string addressBucket(std::string_view address);

}  // namespace vandrel
