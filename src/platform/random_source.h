// The system's non-deterministic random source, for identifiers and new seeds.
#pragma once

#include <cstdint>
#include <string>

namespace vandrel {

// One 32-bit value from the system (getrandom, BCryptGenRandom). Throws std::runtime_error when the source cannot answer.
uint32_t systemRandom32();

// 32 lowercase hexadecimal characters: sixteen draws, each giving the digits of its bits 28-31
// and 24-27. Used for the pilot key, room tickets and run ids.
std::string makeRandomId();

}  // namespace vandrel
