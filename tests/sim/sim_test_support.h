// Small builders shared by the simulation tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim/game_state.h"

namespace vandrel::test {

// The rival hooks are process-wide: tests that step a state run without any rival.
class NoRivalsTest : public ::testing::Test {
protected:
    void SetUp() override { installRivalHooks({}); }
    void TearDown() override { installRivalHooks({}); }
};

// Seat 1 and seat 2 hold a planet each, 70 units (10 ticks) apart; a neutral one lies aside.
GameState smallDuel(MatchMode mode);

Planet planet(std::string name, int32_t x, int32_t y, int32_t owner, int32_t ships,
              int32_t production = 0);

// A field with the given rules; id and name are derived from `tag`.
HazardField field(std::string tag, int32_t x, int32_t y, int32_t radius, int32_t pull,
                  int32_t coreRadius, int32_t loss);

GameState makeState(MatchMode mode, std::vector<Planet> planets,
                    std::vector<HazardField> fields = {},
                    Difficulty difficulty = Difficulty::Medium);

// Runs stepTick `count` times, collecting every impact.
std::vector<Impact> stepTicks(GameState& state, int count);

// Splits a snapshot or impact text at single spaces.
std::vector<std::string> tokens(const std::string& text);
std::string joinTokens(const std::vector<std::string>& parts, size_t count);

}  // namespace vandrel::test

namespace vandrel::test {

// A random map with hazard fields (loss, pull and cores) and fleets launched over several
// ticks. Every garrison is so large that no planet ever changes hands, and every fleet flies
// at a planet its seat does not own, so each landing produces an Impact. At most one fleet
// per (seat, source, target, launchTick), which identifies a fleet.
GameState randomBattle(uint32_t seed, int launchTicks = 10);

}  // namespace vandrel::test
