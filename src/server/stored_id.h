// Tickets and pilot keys are secrets: the database keeps only their SHA-256 digests, and
// every lookup digests the value a request brings.
#pragma once

#include <string>
#include <string_view>

namespace vandrel {

// 64 lowercase hexadecimal characters.
std::string storedIdOf(std::string_view secret);

}  // namespace vandrel
