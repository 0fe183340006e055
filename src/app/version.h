/*
 * Holds the game's version text as one constant shared by its includers.
 */
#pragma once

namespace vandrel {

inline constexpr const char* kGameVersion = "0.30.0";

}  // namespace vandrel
