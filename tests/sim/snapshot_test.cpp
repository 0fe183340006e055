// The StateSnapshot text: exact layout, round trips, renumbering and every rejection.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sim/snapshot.h"
#include "sim_test_support.h"

namespace vandrel {
namespace {

using test::planet;

// The values are chosen to show up in the text: names with one and two spaces, a negative
// coordinate, a neutral planet, and two fleets that are both in flight at tick 5.
// kPlanetsAndFleets spells out the same planets and fleets, so the two must be changed together.
GameState threePlanetState() {
    GameState s;
    s.mode = MatchMode::TurnBased;
    s.tick = 5;
    s.planets = {planet("Sol Prime", 0, 0, 1, 6, 2), planet("B", 100, 0, 2, 5, 1),
                 planet("Far Away Rock", 0, -70, 0, 3, 4)};
    s.fleets = {Fleet{1, 0, 1, 4, 0, 15}, Fleet{2, 1, 2, 2, 3, 20}};
    s.computeRivalCount();
    return s;
}

// The last three numbers are the field's rules. This field sets only the last and eye() only the
// first two, so a dropped or swapped value shows in the expected text.
HazardField belt() {
    return HazardField{"belt-1", "Outer Belt", "asteroids", -50, 20, 40, 0, 0, 25};
}
HazardField eye() { return HazardField{"eye_2", "Eye", "vortex", 300, -300, 100, 60, 20, 0}; }

GameState stateWithFields() {
    GameState s = threePlanetState();
    s.fields = {belt(), eye()};
    // Keys are (field index, seat) and the value is a remainder from 0 to 99, so 99 here is the
    // largest one the reader accepts. The map keeps its keys sorted, which fixes the order in
    // which the text lists them.
    s.fieldHistory = {{{0, 1}, 70}, {{0, 2}, 5}, {{1, 2}, 99}};
    return s;
}

GameState finishedState() {
    GameState s = threePlanetState();
    s.gameOver = true;
    s.winner = 2;
    return s;
}

// Each list starts with its count. A planet is name, x, y, owner, ships and production; a fleet is
// seat, source, target, ships, launch tick and arrival tick. Spaces separate tokens, so a space
// inside a name is written as '~'.
const char* const kPlanetsAndFleets =
    "3 Sol~Prime 0 0 1 6 2 B 100 0 2 5 1 Far~Away~Rock 0 -70 0 3 4 "
    "2 1 0 1 4 0 15 2 1 2 2 3 20";

// Compares only what the text carries. Mode, difficulty and rival count are left out because the
// reader has to get them from its arguments, from defaults or from the rest of the state.
void expectSameContent(const GameState& read, const GameState& written) {
    EXPECT_EQ(read.tick, written.tick);
    EXPECT_EQ(read.planets, written.planets);
    EXPECT_EQ(read.fleets, written.fleets);
    EXPECT_EQ(read.fields, written.fields);
    EXPECT_EQ(read.fieldHistory, written.fieldHistory);
    EXPECT_EQ(read.gameOver, written.gameOver);
    EXPECT_EQ(read.winner, written.winner);
}

TEST(SnapshotWrite, LayoutWithoutFieldsHasPlanetCountThird) {
    EXPECT_EQ(writeSnapshot(threePlanetState()), std::string("5 0 ") + kPlanetsAndFleets);
}

TEST(SnapshotWrite, LayoutWithFieldsHasMarkerThenFieldsAndHistoryInKeyOrder) {
    // The third token is normally the planet count. A 0 there can't be a real count, as a map
    // needs at least 3 planets, so it announces the marker HX1 and the planet count comes after
    // that. Fields and their history follow the fleets.
    EXPECT_EQ(writeSnapshot(stateWithFields()),
              std::string("5 0 0 HX1 ") + kPlanetsAndFleets +
                  " 2 H,belt-1,Outer~Belt,asteroids,-50,20,40,0,0,25"
                  " H,eye_2,Eye,vortex,300,-300,100,60,20,0 3 0 1 70 0 2 5 1 2 99");
}

TEST(SnapshotWrite, WinnerIsSecondTokenOnlyWhenOver) {
    EXPECT_EQ(writeSnapshot(finishedState()), std::string("5 2 ") + kPlanetsAndFleets);
    GameState notOver = threePlanetState();
    notOver.winner = 2;  // meaningless without gameOver
    EXPECT_EQ(writeSnapshot(notOver), std::string("5 0 ") + kPlanetsAndFleets);
}

TEST(SnapshotRead, RebuildsARemoteStateWithDefaults) {
    // The state was written as turn-based but is read as real-time, which shows that the mode
    // comes from the argument and not from the text.
    const auto read = readSnapshot(writeSnapshot(stateWithFields()), 1, MatchMode::RealTime);
    ASSERT_TRUE(read) << read.error;
    const GameState& s = *read.value;
    expectSameContent(s, stateWithFields());
    EXPECT_EQ(s.planets[0].name, "Sol Prime");
    EXPECT_EQ(s.fields[0].name, "Outer Belt");
    EXPECT_TRUE(s.remote);
    EXPECT_EQ(s.mode, MatchMode::RealTime);
    EXPECT_EQ(s.difficulty, Difficulty::Medium);
    EXPECT_EQ(s.resolveTicksLeft, 0);
    EXPECT_EQ(s.subTick, 0);
    // With own seat 1, seat 2 is the only rival; the neutral planet doesn't count.
    EXPECT_EQ(s.rivalCount, 1);
    EXPECT_FALSE(s.localDefeated);
    EXPECT_FALSE(s.gameOver);
    EXPECT_TRUE(s.arrivalCache.empty());
}

TEST(SnapshotRead, WriteReadWriteGivesIdenticalText) {
    for (const GameState& original : {threePlanetState(), stateWithFields(), finishedState()}) {
        const std::string text = writeSnapshot(original);
        // Own seat 1 leaves all seat numbers as they are. With another own seat the text written
        // back would differ from the original.
        const auto read = readSnapshot(text, 1, original.mode);
        ASSERT_TRUE(read) << text << ": " << read.error;
        expectSameContent(*read.value, original);
        EXPECT_EQ(writeSnapshot(*read.value), text);
    }
}

TEST(SnapshotRead, WinnerMarksTheStateOver) {
    const auto read = readSnapshot(writeSnapshot(finishedState()), 1, MatchMode::TurnBased);
    ASSERT_TRUE(read) << read.error;
    EXPECT_TRUE(read.value->gameOver);
    EXPECT_EQ(read.value->winner, 2);
}

TEST(SnapshotRead, OwnSeatThreeSwapsSeatsOneAndThree) {
    // The reader's own seat always ends up as seat 1, and whoever was seat 1 takes the freed
    // number. Here planet A goes from owner 1 to 3 and C from 3 to 1, while B stays 2 and D stays
    // neutral. The fleets must follow the same swap, or they would fly for the wrong side.
    const auto read = readSnapshot(
        "0 0 4 A 0 0 1 5 1 B 100 0 2 5 1 C 0 100 3 5 1 D 100 100 0 5 0 "
        "3 1 0 3 1 0 9 2 1 3 1 0 9 3 2 1 1 0 9",
        3, MatchMode::TurnBased);
    ASSERT_TRUE(read) << read.error;
    const GameState& s = *read.value;
    EXPECT_EQ(s.planets[0].owner, 3);
    EXPECT_EQ(s.planets[1].owner, 2);
    EXPECT_EQ(s.planets[2].owner, 1);
    EXPECT_EQ(s.planets[3].owner, 0);
    ASSERT_EQ(s.fleets.size(), 3u);
    EXPECT_EQ(s.fleets[0].seat, 3);
    EXPECT_EQ(s.fleets[1].seat, 2);
    EXPECT_EQ(s.fleets[2].seat, 1);
    EXPECT_EQ(s.rivalCount, 2);
}

TEST(SnapshotRead, OwnSeatTwoRenumbersHistoryAndWinner) {
    GameState original = stateWithFields();
    original.gameOver = true;
    original.winner = 2;
    const auto read = readSnapshot(writeSnapshot(original), 2, MatchMode::TurnBased);
    ASSERT_TRUE(read) << read.error;
    const GameState& s = *read.value;
    EXPECT_EQ(s.planets[0].owner, 2);
    EXPECT_EQ(s.planets[1].owner, 1);
    EXPECT_EQ(s.fleets[0].seat, 2);
    EXPECT_EQ(s.fleets[1].seat, 1);
    // Only the seat half of each key is swapped: (0, 1) with 70 becomes (0, 2), (0, 2) with 5
    // becomes (0, 1), and (1, 2) with 99 becomes (1, 1). The field index and the remainder stay.
    const std::map<std::pair<uint64_t, int32_t>, int32_t> history = {
        {{0, 2}, 70}, {{0, 1}, 5}, {{1, 1}, 99}};
    EXPECT_EQ(s.fieldHistory, history);
    EXPECT_EQ(s.winner, 1);
}

TEST(SnapshotRead, RenumberSeat) {
    // A plain swap of seat 1 and the own seat: neutral 0 and third seats are untouched, and
    // applying it twice gives the first number back.
    EXPECT_EQ(renumberSeat(0, 3), 0);
    EXPECT_EQ(renumberSeat(1, 3), 3);
    EXPECT_EQ(renumberSeat(3, 3), 1);
    EXPECT_EQ(renumberSeat(2, 3), 2);
    EXPECT_EQ(renumberSeat(1, 1), 1);
    EXPECT_EQ(renumberSeat(5, 1), 5);
}

TEST(SnapshotRead, TokensAfterTheLastExpectedAreIgnored) {
    const std::string text = writeSnapshot(stateWithFields());
    // The extra tokens are dropped rather than stored, so the text written back is the one without
    // them.
    const auto read = readSnapshot(text + " 7 junk", 1, MatchMode::TurnBased);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(writeSnapshot(*read.value), text);
}

// --- Rejections -------------------------------------------------------------------------

const std::string kPlanets = "3 A 0 0 1 5 1 B 100 0 2 5 1 C 0 100 0 5 0";
// One fleet of seat 1 flying from planet 0 to planet 1 with 3 ships, launched at tick 5 and
// arriving at tick 20. The texts below use tick 10, which lies between the two as the reader
// demands.
const std::string kFleets = "1 1 0 1 3 5 20";
const std::string kField = "H,f1,Belt,asteroids,50,50,30,0,0,10";
// Built from the constants above when the program starts. Objects in one source file are
// initialised in the order they are written, so this line has to stay below kPlanets and kFleets.
const std::string kPlain = "10 0 " + kPlanets + " " + kFleets;
const std::string kWithFields = "10 0 0 HX1 " + kPlanets + " " + kFleets + " 1 " + kField + " 1 0 1 40";

// The argument must hold everything after the fleets: the field count, the fields, the history
// count and the history entries.
std::string withFields(const std::string& fieldsAndHistory) {
    return "10 0 0 HX1 " + kPlanets + " " + kFleets + " " + fieldsAndHistory;
}
std::string withFleet(const std::string& fleet) { return "10 0 " + kPlanets + " 1 " + fleet; }
// Replaces planet A only and keeps its index 0, so the fleet in kFleets still has a valid source.
std::string withFirstPlanet(const std::string& p) {
    return "10 0 3 " + p + " B 100 0 2 5 1 C 0 100 0 5 0 " + kFleets;
}
// Puts a space before every item, so the result can be appended straight to a count: "17" plus 17
// fields gives "17 H,f1,... H,f1,...".
std::string repeated(const std::string& item, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += " " + item;
    return out;
}
// Starts with the count and ends without a space. Owners run 0, 1, 2, 0 and so on, and the planets
// stand 100 apart in a row, so the number of planets is the only thing that can be wrong.
std::string planetList(int count) {
    std::string out = std::to_string(count);
    for (int i = 0; i < count; ++i)
        out += " P" + std::to_string(i) + " " + std::to_string(i * 100) + " 0 " +
               std::to_string(i % 3) + " 5 1";
    return out;
}

// Cases are written as positional lists, so the order of these members matters. The defaults
// describe an accepted turn-based read from seat 1, which lets valid cases stop after the text.
struct SnapshotCase {
    const char* label;
    std::string text;
    int32_t ownSeat = 1;
    MatchMode mode = MatchMode::TurnBased;
    // Without a value the reader applies its own limit, 4096 fleets in turn-based mode and 1024 in
    // real-time. A given limit replaces that one in either direction: 0 rejects a single fleet,
    // and 2000 admits 1025 real-time fleets.
    std::optional<int64_t> fleetLimit = std::nullopt;
    const char* error = nullptr;  // nullptr: the read succeeds
};

// Limits are mostly tested in pairs, the last accepted value and the first rejected one: 60 and 61
// planets, names of 32 and 33 characters, 16 and 17 fields. The longest flight shows the
// arithmetic: launched at 5 and arriving at 2147483652, it lasts 2147483647 ticks, the 32-bit
// maximum, and one tick more is refused.
std::vector<SnapshotCase> snapshotCases() {
    const MatchMode tb = MatchMode::TurnBased;
    const MatchMode rt = MatchMode::RealTime;
    // The messages tell apart a number that is no seat from a seat that doesn't fit. A fleet with
    // seat 60 or -1 gives "Invalid seat", but seat 0 is a legal number for neutral planets, so a
    // fleet with it gives "Invalid fleet". History entries do likewise: seat 60 is "Invalid seat"
    // and seat 0 is "Invalid field history". A new rejected case should break one rule only, or
    // its message depends on the order of the reader's checks.
    std::vector<SnapshotCase> c = {
        {"plain", kPlain},
        {"with fields", kWithFields},
        {"source equals target", withFleet("1 0 0 3 5 20")},
        {"name of 32", withFirstPlanet(std::string(32, 'n') + " 0 0 1 5 1")},
        {"history of 59 seats", withFields("1 " + kField + " 59" + [] {
             std::string s;
             // One entry for field 0 per seat from 1 to 59, the highest seat number, each with
             // remainder 1. No pair repeats, which the reader would refuse.
             for (int seat = 1; seat <= 59; ++seat) s += " 0 " + std::to_string(seat) + " 1";
             return s;
         }())},
        {"60 planets", "10 0 " + planetList(60) + " 0"},
        {"own seat 59", kPlain, 59},
        {"fleet limit met", kPlain, 1, tb, 1},

        {"route rules HX2", "10 0 0 HX2 " + kPlanets + " " + kFleets + " 1 " + kField + " 0",
         1, tb, {}, "Unknown route rules"},
        {"zero count without marker", "10 0 0 " + kPlanets + " " + kFleets, 1, tb, {},
         "Unknown route rules"},

        {"negative tick", "-1 0 " + kPlanets + " 0", 1, tb, {}, "Invalid map"},
        {"largest tick", "2147483647 0 " + kPlanets + " 0"},
        {"tick beyond 32 bits", "2147483648 0 " + kPlanets + " 0", 1, tb, {}, "Invalid map"},
        {"tick at the 64-bit end", "9223372036854775807 0 " + kPlanets + " 0", 1, tb, {}, "Invalid map"},
        {"2 planets", "10 0 2 A 0 0 1 5 1 B 100 0 2 5 1 0", 1, tb, {}, "Invalid map"},
        {"2 planets with fields",
         "10 0 0 HX1 2 A 0 0 1 5 1 B 100 0 2 5 1 0 1 " + kField + " 0", 1, tb, {},
         "Invalid map"},
        {"61 planets", "10 0 " + planetList(61) + " 0", 1, tb, {}, "Invalid map"},

        {"planet owner 60", withFirstPlanet("A 0 0 60 5 1"), 1, tb, {}, "Invalid seat"},
        {"planet owner -1", withFirstPlanet("A 0 0 -1 5 1"), 1, tb, {}, "Invalid seat"},
        {"own seat 0", kPlain, 0, tb, {}, "Invalid seat"},
        {"own seat 60", kPlain, 60, tb, {}, "Invalid seat"},
        {"own seat 0 with fields", kWithFields, 0, tb, {}, "Invalid seat"},

        {"name of 33", withFirstPlanet(std::string(33, 'n') + " 0 0 1 5 1"), 1, tb, {},
         "Invalid planet"},
        {"negative ships", withFirstPlanet("A 0 0 1 -1 1"), 1, tb, {}, "Invalid planet"},
        {"negative production", withFirstPlanet("A 0 0 1 5 -1"), 1, tb, {}, "Invalid planet"},

        {"fleet count -1", "10 0 " + kPlanets + " -1", 1, tb, {}, "Invalid fleet count"},
        {"over caller limit", kPlain, 1, tb, 0, "Invalid fleet count"},
        {"4097 turn-based", "10 0 " + kPlanets + " 4097" + repeated("1 0 1 3 5 20", 4097), 1,
         tb, {}, "Invalid fleet count"},
        {"4096 turn-based", "10 0 " + kPlanets + " 4096" + repeated("1 0 1 3 5 20", 4096), 1,
         tb},
        {"1025 real-time", "10 0 " + kPlanets + " 1025" + repeated("1 0 1 3 5 20", 1025), 1,
         rt, {}, "Invalid fleet count"},
        {"1024 real-time", "10 0 " + kPlanets + " 1024" + repeated("1 0 1 3 5 20", 1024), 1,
         rt},
        {"caller limit above default",
         "10 0 " + kPlanets + " 1025" + repeated("1 0 1 3 5 20", 1025), 1, rt, 2000},

        {"fleet seat 60", withFleet("60 0 1 3 5 20"), 1, tb, {}, "Invalid seat"},
        {"fleet seat -1", withFleet("-1 0 1 3 5 20"), 1, tb, {}, "Invalid seat"},
        {"fleet seat 0", withFleet("0 0 1 3 5 20"), 1, tb, {}, "Invalid fleet"},
        {"source not a planet", withFleet("1 3 1 3 5 20"), 1, tb, {}, "Invalid fleet"},
        {"target not a planet", withFleet("1 0 3 3 5 20"), 1, tb, {}, "Invalid fleet"},
        {"no ships", withFleet("1 0 1 0 5 20"), 1, tb, {}, "Invalid fleet"},
        {"negative ships", withFleet("1 0 1 -2 5 20"), 1, tb, {}, "Invalid fleet"},
        {"launched after tick", withFleet("1 0 1 3 11 20"), 1, tb, {}, "Invalid fleet"},
        {"arrives at tick", withFleet("1 0 1 3 5 10"), 1, tb, {}, "Invalid fleet"},
        {"arrived before tick", withFleet("1 0 1 3 5 9"), 1, tb, {}, "Invalid fleet"},
        {"launched before tick 0", withFleet("1 0 1 3 -1 20"), 1, tb, {}, "Invalid fleet"},
        {"longest flight", withFleet("1 0 1 3 5 2147483652")},
        {"flight beyond 32 bits", withFleet("1 0 1 3 5 2147483653"), 1, tb, {}, "Invalid fleet"},
        {"flight to the 64-bit end", withFleet("1 0 1 3 0 9223372036854775807"), 1, tb, {}, "Invalid fleet"},

        {"no fields after marker", withFields("0 0"), 1, tb, {}, "Invalid field count"},
        {"17 fields", withFields("17" + repeated(kField, 17) + " 0"), 1, tb, {},
         "Invalid field count"},
        {"16 fields", withFields("16" + repeated(kField, 16) + " 0")},
        {"field id upper case", withFields("1 H,F1,Belt,asteroids,50,50,30,0,0,10 0"), 1, tb,
         {}, "Invalid field"},
        {"field without rules", withFields("1 H,f1,Belt,asteroids,50,50,30,0,0,0 0"), 1, tb, {},
         "Invalid field"},
        {"field garbage", withFields("1 garbage 0"), 1, tb, {}, "Invalid field"},

        {"history count -1", withFields("1 " + kField + " -1"), 1, tb, {},
         "Invalid field history"},
        {"history count 60", withFields("1 " + kField + " 60 0 1 40"), 1, tb, {},
         "Invalid field history"},
        {"history field index", withFields("1 " + kField + " 1 1 1 40"), 1, tb, {},
         "Invalid field history"},
        {"history seat 0", withFields("1 " + kField + " 1 0 0 40"), 1, tb, {},
         "Invalid field history"},
        {"history remainder 100", withFields("1 " + kField + " 1 0 1 100"), 1, tb, {},
         "Invalid field history"},
        {"history remainder -1", withFields("1 " + kField + " 1 0 1 -1"), 1, tb, {},
         "Invalid field history"},
        {"history seat 60", withFields("1 " + kField + " 1 0 60 40"), 1, tb, {},
         "Invalid seat"},
        {"history pair twice", withFields("1 " + kField + " 2 0 1 40 0 1 30"), 1, tb, {},
         "Invalid field history"},

        {"winner 60", "10 60 " + kPlanets + " " + kFleets, 1, tb, {}, "Invalid seat"},
        {"winner -1", "10 -1 " + kPlanets + " " + kFleets, 1, tb, {}, "Invalid seat"},
    };
    return c;
}

TEST(SnapshotRead, AcceptsOrRejectsWithTheExactMessage) {
    for (const SnapshotCase& c : snapshotCases()) {
        SCOPED_TRACE(c.label);
        const auto read = readSnapshot(c.text, c.ownSeat, c.mode, c.fleetLimit);
        // A null message means that the text must be accepted; otherwise the read must give no
        // value and exactly this message.
        if (c.error) {
            EXPECT_FALSE(read.value.has_value());
            EXPECT_EQ(read.error, c.error);
        } else {
            EXPECT_TRUE(read.value.has_value()) << read.error;
        }
    }
}

// Texts that are malformed rather than out of range: the read fails like any other.
TEST(SnapshotRead, RejectsTokensThatAreNotNumbersOfTheirType) {
    // Several numbers here would look valid if they were cut to 32 bits, so the reader must check
    // the range before it narrows them. Others have a letter O in place of a zero, or a trailing
    // letter, and fail only if the whole token has to be a number.
    const std::vector<std::string> texts = {
        "",
        "x 0 " + kPlanets + " " + kFleets,
        "10 0 3 A 0 0 1 5 1 B 1O0 0 2 5 1 C 0 100 0 5 0 " + kFleets,
        withFleet("1 0 1 3 5 2O"),
        withFleet("1 0 1 3 5 20x"),
        "10 0 " + kPlanets + "  " + kFleets,                     // empty token
        "99999999999999999999 0 " + kPlanets + " " + kFleets,    // beyond 64 bits
        withFirstPlanet("A 3000000000 0 1 5 1"),                  // x beyond 32 bits
        withFirstPlanet("A 0 0 1 4294967301 1"),                  // ships would wrap to 5
        withFirstPlanet("A 0 0 4294967297 5 1"),                  // owner would wrap to 1
        withFleet("1 0 1 2147483648 5 20"),                       // fleet ships beyond 32 bits
        withFleet("1 -1 1 3 5 20"),                               // negative planet index
        withFleet("1 18446744073709551616 1 3 5 20"),             // index beyond 64 bits
        withFields("1 " + kField + " 1 0 1 4O"),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        const auto read = readSnapshot(text, 1, MatchMode::TurnBased);
        EXPECT_FALSE(read.value.has_value());
        // Only the presence of a message is checked, so its wording for malformed tokens can
        // change without breaking this test.
        EXPECT_FALSE(read.error.empty());
    }
}

TEST(SnapshotRead, RejectsEveryTextThatEndsEarly) {
    for (const std::string& full : {kPlain, kWithFields, writeSnapshot(stateWithFields())}) {
        const auto parts = test::tokens(full);
        // The full text must be readable first; otherwise every shortened text would fail for a
        // reason unrelated to its length.
        ASSERT_TRUE(readSnapshot(full, 1, MatchMode::TurnBased));
        // Runs from no tokens at all to one token short of the full text. For kPlain, with 28
        // tokens, that makes 28 cuts of 0 to 27 tokens. Cuts fall between tokens only, so a field,
        // which is a single token with commas, is either whole or absent.
        for (size_t count = 0; count < parts.size(); ++count) {
            const std::string cut = test::joinTokens(parts, count);
            SCOPED_TRACE(cut);
            const auto read = readSnapshot(cut, 1, MatchMode::TurnBased);
            EXPECT_FALSE(read.value.has_value());
            EXPECT_FALSE(read.error.empty());
        }
    }
}

}  // namespace
}  // namespace vandrel

namespace vandrel {
namespace {

TEST(SnapshotRead, PlayedMatchesRoundTripWithTheirPredictions) {
    // The hooks are shared by the whole process and this test doesn't use the NoRivalsTest
    // fixture, so it clears them itself before any tick runs.
    installRivalHooks({});
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // By default this launches at most 10 * 25 = 250 fleets, which stays below the reader's
        // real-time limit of 1024.
        GameState s = test::randomBattle(seed);
        // Lets fleets move on, and some perhaps land, so that the snapshot is taken in mid-flight
        // and not right after a launch.
        test::stepTicks(s, 15);
        const std::string text = writeSnapshot(s);
        const auto read = readSnapshot(text, 1, MatchMode::RealTime);
        ASSERT_TRUE(read) << read.error;
        EXPECT_EQ(writeSnapshot(*read.value), text);
        // `read` is const, so the predictions are asked of a copy that can be modified. A state
        // that was just read has an empty arrival cache, so its predictions have to come from the
        // snapshot's content and can't be carried over from `s`.
        GameState copy = *read.value;
        // The text keeps the order of the fleets, so index i means the same fleet in both states.
        // A mismatch would mean that the snapshot loses something the prediction depends on.
        for (size_t i = 0; i < s.fleets.size(); ++i)
            EXPECT_EQ(copy.predictedArrivalShips(i), s.predictedArrivalShips(i));
    }
}

}  // namespace
}  // namespace vandrel
