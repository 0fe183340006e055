/*
 * Checks addressBucket against a table of address texts and the bucket expected for each.
 */
#include <gtest/gtest.h>

#include "server/address_bucket.h"

namespace vandrel {
namespace {

TEST(AddressBucketTest, IPv6CountsByItsNetworkAndIPv4AsItIs) {
    // An IPv6 bucket keeps the first four groups, lower-cased without leading zeros, so
    // 2001:0DB8:0001:0002::9 gives 2001:db8:1:2::/64; an IPv4-mapped address shares its IPv4
    // bucket, and unparsable text stays unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"203.0.113.7", "203.0.113.7"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
        {"2001:0DB8:0001:0002::9", "2001:db8:1:2::/64"},
        {"2001:db8:1:2::", "2001:db8:1:2::/64"},
        {"2001:db8::1", "2001:db8:0:0::/64"},
        {"fe80::1%eth0", "fe80:0:0:0::/64"},
        {"::ffff:192.0.2.1", "192.0.2.1"},
        {"::1", "0:0:0:0::/64"},
        {"not an address", "not an address"},
        {"", ""},
    };
    // A mismatch prints its address and the remaining rows still run.
    for (const auto& [address, bucket] : cases) EXPECT_EQ(addressBucket(address), bucket) << address;
}

}  // namespace
}  // namespace vandrel
