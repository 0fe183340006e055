// Whole matches with rivals of each level, folded tick by tick into one digest: the board,
// the fleets, the remainders, the landings and the predictions every tick, in real time and
// turn by turn. The digests were taken before the simulation and the rivals were made faster;
// any change to what they decide or predict shows here, however small.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ai/rival_ai.h"
#include "heavy_state.h"

namespace vandrel {
namespace {

struct Digest {
    uint64_t value = 1469598103934665603ull;
    void add(int64_t x) {
        for (int i = 0; i < 8; ++i) {
            value ^= uint64_t(x >> (8 * i)) & 0xff;
            value *= 1099511628211ull;
        }
    }
    void add(const Fleet& f) {
        for (int64_t x : {int64_t(f.seat), int64_t(f.source), int64_t(f.target), int64_t(f.ships), f.launchTick,
                          f.arrivalTick})
            add(x);
    }
};

void addTick(Digest& d, GameState& s, const std::vector<Impact>& impacts) {
    d.add(s.tick);
    d.add(s.winner);
    d.add(s.gameOver);
    d.add(s.localDefeated);
    for (const Planet& p : s.planets) {
        d.add(p.owner);
        d.add(p.ships);
    }
    for (size_t i = 0; i < s.fleets.size(); ++i) {
        d.add(s.fleets[i]);
        d.add(s.predictedArrivalShips(i));
    }
    for (const auto& [key, remainder] : s.fieldHistory) {
        d.add(int64_t(key.first));
        d.add(key.second);
        d.add(remainder);
    }
    for (const Impact& impact : impacts) {
        d.add(impact.fleet);
        d.add(impact.previousOwner);
        d.add(impact.repelled);
    }
}

class MatchDigestTest : public ::testing::Test {
protected:
    void SetUp() override { installRivalAi(); }
    void TearDown() override { installRivalHooks({}); }
};

struct Shape {
    int32_t planets, seats, fields;
    size_t fleets;
};
constexpr Shape kShapes[] = {{12, 3, 0, 30}, {20, 4, 4, 80}, {30, 5, 8, 150}, {60, 6, 16, 400}};

uint64_t matchesDigest(Difficulty level, MatchMode mode, int ticks) {
    Digest d;
    for (const Shape& shape : kShapes) {
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            GameState s = bench::busyState(
                {seed * 31337u + uint32_t(shape.planets), shape.planets, shape.seats, shape.fields, shape.fleets}, level);
            s.mode = mode;
            std::vector<Impact> impacts;
            for (int t = 0; t < ticks && !s.gameOver && !s.localDefeated; ++t) {
                impacts.clear();
                if (mode == MatchMode::TurnBased) {
                    if (s.resolveTicksLeft == 0) s.commitTurn();
                    impacts = s.advance(100);
                } else {
                    s.stepTick(impacts);
                    // Seat 1 plays at the same level, so the board stays busy.
                    if (rivalActsAt(s.tick, level)) rivalAct(s, 1, level);
                }
                addTick(d, s, impacts);
            }
            d.add(int64_t(s.fleets.size()));
        }
    }
    return d.value;
}

// Very Hard is left out: its moves change whenever its network is trained again.
TEST_F(MatchDigestTest, MatchesPlayAsBefore) {
    const struct {
        MatchMode mode;
        Difficulty level;
        uint64_t digest;
    } cases[] = {
        {MatchMode::RealTime, Difficulty::Easy, 17720269523106009037ull},
        {MatchMode::RealTime, Difficulty::Medium, 1258593685791633569ull},
        {MatchMode::RealTime, Difficulty::Hard, 12772242694508701234ull},
        {MatchMode::TurnBased, Difficulty::Easy, 17198875995534819873ull},
        {MatchMode::TurnBased, Difficulty::Medium, 17748774475717323016ull},
        {MatchMode::TurnBased, Difficulty::Hard, 10343802009129436951ull},
    };
    for (const auto& c : cases) {
        const int ticks = c.mode == MatchMode::RealTime ? 260 : 200;
        EXPECT_EQ(matchesDigest(c.level, c.mode, ticks), c.digest)
            << difficultyName(c.level) << (c.mode == MatchMode::RealTime ? ", real time" : ", turn-based");
    }
}

}  // namespace
}  // namespace vandrel
