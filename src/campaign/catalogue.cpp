/*
 * Turns a level key into what a campaign battle needs: a seed from a fixed table, map settings
 * derived from the universe and that seed, generated planets with per-universe touches, and a game
 * state ready to play. levelState calls levelPlanets, which calls levelSeed and levelSettings, so
 * one key leads to the same seed and settings each time. The reference turn tables feed the
 * scoring half, where levelPoints, replayTarget and gain rate a result. No state is kept between
 * calls, and the table lookups go through a range check first.
 */
#include "campaign/catalogue.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

#include "sim/random.h"

namespace vandrel {

namespace {

// A level's map hangs on its seed, while progress markers are named by universe, level and
// difficulty, so changing a seed gives a cleared level a different map without unclearing it.
constexpr std::array<uint32_t, 10> kUniverse1Seeds = {0xc1cf43a3, 0xd5c82b2f, 0xc59c8d52, 0x09e15b38, 0xfb50eb3f,
                                                      0xce14f425, 0x2b6386db, 0x81e9348f, 0x9dca91fb, 0xb8a66881};
constexpr std::array<uint32_t, 10> kUniverse2Seeds = {0xacff4ea1, 0x002b7fcf, 0x9180df2e, 0xfb9529b6, 0x3220c943,
                                                      0x39ec42c3, 0xdf80f999, 0x783a38cd, 0x464645c2, 0xdcc23dc3};
constexpr std::array<uint32_t, 100> kUniverse3Seeds = {
    0x45f63151, 0x4eb4eab8, 0xf057284a, 0xf752c695, 0xe4f7b653, 0x8493ce7d, 0x74521e38, 0xe32e2e45, 0x48e0bdf3,
    0x1c6b0a75, 0xecb5a928, 0xd48bf463, 0xb92cc69c, 0x76d230b9, 0xd37955ae, 0x3611e77a, 0x7d8f08a1, 0xa6e535e0,
    0x244f1b15, 0x8254bc3d, 0x3f7ae62e, 0x864994be, 0xcafb3331, 0xd1cf9a90, 0xdc7d76d3, 0x65d6b98f, 0xb15b2828,
    0x955fc8d3, 0x96ef2eaa, 0x8d2c3bd0, 0x087171a0, 0xc6b040ac, 0x53c6c4cc, 0xd1e36254, 0x1774264b, 0x4d0171c6,
    0xd761ff85, 0xedfcbef9, 0x371e14b3, 0xc4f7ee84, 0x1f99c670, 0xddb8e3a9, 0xdeb5c7cb, 0xf294e7f9, 0x75a9eb9a,
    0x0fed852b, 0xc4d9c32f, 0xad8d1f8f, 0x78016e20, 0x6d80c2f0, 0x06b601aa, 0xec1a6a55, 0x33e9b9fb, 0x277ea713,
    0xd09b585b, 0x1500e2b6, 0x43cd4ac5, 0x60623192, 0x3ca62632, 0x261e2219, 0x9baa1b9a, 0xf608fc3a, 0x26880495,
    0x5149fa62, 0x1f67484b, 0x66104014, 0x7c6c6f86, 0x37699e18, 0xcc678e57, 0x32fe287b, 0x903f0802, 0x2dd3fbe8,
    0x290b5c0d, 0x5c158412, 0x848b1669, 0x2c380e28, 0x698b15db, 0x9165c4b6, 0xe36bf9cd, 0xfa613b54, 0x6419b48d,
    0x98ee810f, 0x41c4f316, 0x23dcd46d, 0xf68da90b, 0xb4bd9de6, 0x3217dee1, 0x45846670, 0x6fd56e01, 0xb21376aa,
    0x3e1925d7, 0xdaf8bb39, 0xf394551b, 0x5d986153, 0x725a6421, 0x6d27c2c1, 0xf556e3ec, 0xcbec002f, 0x17698951,
    0xf9d2234b};
// One map per pair of levels: the home leg and the away leg.
constexpr std::array<uint32_t, 10> kUniverse4Seeds = {0xa8a92dcf, 0x00295ca0, 0x042613ec, 0x36d55b67, 0x6c56dd7f,
                                                      0xe914feb6, 0x0e6df4cd, 0x93ea957d, 0x4c1bf289, 0x8623fd5a};

// One entry per level, in level order. Matching the entry is worth exactly 100 points in
// levelPoints, so changing it revalues the results scored against it.
constexpr std::array<int32_t, 10> kUniverse1Turns = {19, 19, 19, 21, 23, 23, 23, 23, 23, 23};
constexpr std::array<int32_t, 10> kUniverse2Turns = {19, 28, 19, 24, 24, 24, 24, 24, 24, 24};
constexpr std::array<int32_t, 100> kUniverse3Turns = {
    14, 21, 22, 25, 28, 31, 32, 34, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 48, 48, 49, 50, 52, 54,
    55, 57, 60, 63, 69, 102, 50, 50, 50, 49, 49, 47, 57, 40, 45, 43, 43, 39, 50, 50, 32, 37, 41, 37, 45,
    49, 41, 48, 45, 48, 38, 34, 34, 32, 35, 31, 21, 49, 40, 32, 57, 47, 43, 50, 45, 49, 35, 22, 46, 45,
    44, 51, 46, 36, 32, 32, 22, 21, 24, 50, 17, 17, 17, 57, 16, 17, 48, 55, 40, 21, 32, 40, 49, 31, 45};
// Unlike the seeds, the two legs of a pair have their own entries: levels 1 and 2 share a map but
// are measured against 18 and 17 turns.
constexpr std::array<int32_t, 20> kUniverse4Turns = {18, 17, 15, 19, 21, 19, 20, 19, 23, 19,
                                                     17, 17, 24, 18, 11, 16, 21, 18, 13, 16};

// Universes 3 and 4 draw their shape from an engine of their own, apart from the map's seed.
constexpr uint32_t kShapeSeedMask = 0x43504731;

// floor(draw * n / 2^32): a draw scaled onto 0..n-1 without rejection.
int32_t scaledDraw(Mt19937& rng, uint32_t n) { return int32_t((uint64_t(uint32_t(rng())) * n) >> 32); }

void checkUniverse(int32_t universe) {
    if (universe < 1 || universe > kUniverseCount) throw std::out_of_range("Unknown campaign universe");
}

// The level's index into its universe's tables.
size_t levelIndex(LevelKey key) {
    // levelCount throws for an unknown universe, so once this line passes the key is fully checked
    // and callers may treat universe 4 as the default case of their switches.
    if (key.level < 1 || key.level > levelCount(key.universe)) throw std::out_of_range("Unknown campaign level");
    return size_t(key.level - 1);
}

}  // namespace

// The casts through uint32_t stop a negative number from sign-extending into the other half.
// Universe 3, level 5 packs to 0x500000003.
uint64_t packLevelKey(LevelKey key) { return uint64_t(uint32_t(key.universe)) | (uint64_t(uint32_t(key.level)) << 32); }

int32_t universeCode(int32_t universe) { return universe == 3 ? 1003 : universe; }

int32_t universeFromCode(int32_t code) {
    // A plain 3 is not a valid code and gives 0, because universe 3 is written as 1003.
    if (code == 1003) return 3;
    return code == 1 || code == 2 || code == 4 ? code : 0;
}

int32_t levelCount(int32_t universe) {
    switch (universe) {
        case 1: return 10;
        case 2: return 10;
        case 3: return 100;
        case 4: return 20;
    }
    throw std::out_of_range("Unknown campaign universe");
}

uint32_t levelSeed(LevelKey key) {
    const size_t i = levelIndex(key);
    switch (key.universe) {
        case 1: return kUniverse1Seeds[i];
        case 2: return kUniverse2Seeds[i];
        case 3: return kUniverse3Seeds[i];
        // Levels 1 and 2 have indexes 0 and 1, which both halve to entry 0, so a pair plays on one
        // seed.
        default: return kUniverse4Seeds[i / 2];
    }
}

// The level matters here only for the Crown of universe 3. The seed comes from the caller and is
// not compared with the key.
MapSettings levelSettings(LevelKey key, uint32_t seed) {
    checkUniverse(key.universe);
    MapSettings settings;
    settings.seed = seed;
    settings.planetCount = 7;
    settings.crownCount = 0;
    settings.density = 50;
    settings.rivalCount = 1;
    if (key.universe == 2) {
        settings.planetCount = 9;
        settings.crownCount = 1;
    } else if (key.universe == 3) {
        // The order of the draws is part of the catalogue: each one advances the engine, so adding
        // or swapping a draw changes the values of those after it.
        Mt19937 rng(seed ^ kShapeSeedMask);
        settings.planetCount = 3 + scaledDraw(rng, 58);
        settings.density = scaledDraw(rng, 101);
        // The cap depends on the planets just drawn: 3 planets allow exactly 1 rival, 5 allow up
        // to 3, and 7 or more allow up to 5.
        settings.rivalCount = 1 + scaledDraw(rng, uint32_t(std::min(settings.planetCount - 2, 5)));
        settings.crownCount = key.level % 10 == 0 ? 1 : 0;
    } else if (key.universe == 4) {
        Mt19937 rng(seed ^ kShapeSeedMask);
        // The offsets and ranges give 11 to 15 planets and a density of 25 to 75.
        settings.planetCount = 11 + scaledDraw(rng, 5);
        settings.density = 25 + scaledDraw(rng, 51);
        settings.crownCount = 1;
    }
    return settings;
}

std::vector<Planet> levelPlanets(LevelKey key) {
    std::vector<Planet> planets = generatePlanets(levelSettings(key, levelSeed(key)));
    if (key.universe == 2 && planets.size() > 1) planets[1].name = "Crown";
    // Even levels are the away leg: the same map with the owners of the first and last planets
    // exchanged and nothing else about them changed.
    if (key.universe == 4 && key.level % 2 == 0 && !planets.empty())
        std::swap(planets.front().owner, planets.back().owner);
    return planets;
}

int32_t referenceTurns(LevelKey key) {
    const size_t i = levelIndex(key);
    switch (key.universe) {
        case 1: return kUniverse1Turns[i];
        case 2: return kUniverse2Turns[i];
        case 3: return kUniverse3Turns[i];
        default: return kUniverse4Turns[i];
    }
}

GameState levelState(LevelKey key, Difficulty difficulty) {
    return GameState(MatchMode::TurnBased, difficulty, levelPlanets(key), {});
}

int64_t levelPoints(LevelKey key, int64_t turns) {
    if (turns <= 0) return 0;
    // Adding half the divisor before dividing rounds to the nearest hundredth. With a reference of
    // 19 and 18 turns, (9 + 190000) / 18 gives 10556.
    return (turns / 2 + int64_t(referenceTurns(key)) * 10000) / turns;
}

std::string pointsText(int64_t hundredths) {
    std::string text = std::to_string(hundredths / 100);
    const int64_t rest = hundredths % 100;
    // A remainder below 10 needs the extra zero, or 10505 would read as 105.5. The input has to be
    // non-negative, since a negative remainder would bring its own minus sign.
    if (rest != 0) text += (rest < 10 ? ".0" : ".") + std::to_string(rest);
    return text;
}

namespace {

// The turns a replay should aim for, or 0 when there is nothing to aim for.
int64_t aimTurns(LevelKey key, int64_t bestTurns, int64_t serverTarget) {
    // The server's target counts only when it improves on the best. Otherwise the aim is the
    // reference, or one turn under the best once the reference is reached: with reference 19, a
    // best of 25 aims for 19 and a best of 18 for 17.
    if (serverTarget > 0 && serverTarget < bestTurns) return serverTarget;
    return std::min<int64_t>(referenceTurns(key), bestTurns - 1);
}

}  // namespace

int64_t replayTarget(LevelKey key, int64_t bestTurns, int64_t serverTarget) {
    return bestTurns <= 1 ? 0 : aimTurns(key, bestTurns, serverTarget);
}

int64_t gain(LevelKey key, int64_t bestTurns, int64_t serverTarget) {
    // This guard keeps the aim at 1 or more. The aim is below the best, so the gain is not
    // negative: from 19 turns to 18 at reference 19 it is 10556 - 10000 = 556.
    if (bestTurns < 2) return 0;
    return levelPoints(key, aimTurns(key, bestTurns, serverTarget)) - levelPoints(key, bestTurns);
}

const char* universeSubtitle(int32_t universe) {
    switch (universe) {
        case 1: return "Seven worlds. Ten ranked battles.";
        case 2: return "Crown Worlds";
        case 3: return "Wild Frontier";
        case 4: return "Home and Away";
    }
    throw std::out_of_range("Unknown campaign universe");
}

std::string universeSummary(int32_t universe, int32_t nextLevel) {
    char line[128];
    switch (universe) {
        case 1: return "Turn based  /  One rival";
        case 2: return "Race for the Crown. It produces 7 ships per turn.";
        case 3: {
            const LevelKey key{3, nextLevel};
            // Only the settings are derived, without generating planets, and they are the same
            // ones levelPlanets generates from.
            const MapSettings s = levelSettings(key, levelSeed(key));
            std::snprintf(line, sizeof line, "%d planets  /  %d rival%s  /  %d Crown%s", s.planetCount, s.rivalCount,
                          s.rivalCount == 1 ? "" : "s", s.crownCount, s.crownCount == 1 ? "" : "s");
            return line;
        }
        case 4:
            // Levels 3 and 4 both give map 2, the odd one as the home leg. This pairing has to
            // match the halved index in levelSeed and the swap in levelPlanets.
            std::snprintf(line, sizeof line, "Map %d of %d  /  %s", (nextLevel + 1) / 2, 10,
                          nextLevel % 2 == 1 ? "Home leg" : "Away leg - swap starting worlds");
            return line;
    }
    throw std::out_of_range("Unknown campaign universe");
}

}  // namespace vandrel
