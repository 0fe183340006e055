// The arena: its command line, its interval, seats played at their own level and pace exactly
// as the game plays its rivals, and results that do not depend on the thread count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/rival_ai.h"
#include "mapgen/map_start.h"
#include "tools/arena/arena_report.h"
#include "tools/arena/arena_run.h"

namespace vandrel {
namespace {

TEST(ArenaOptionsTest, ReadsEveryOption) {
    const ParsedOptions parsed = parseArenaOptions({"--levels", "Easy,VeryHard,Medium", "--games", "12", "--planets",
                                                    "5-30", "--crowns", "2", "--density", "0-100", "--rivals", "3",
                                                    "--mode", "real", "--seed", "4294967295", "--threads", "3",
                                                    "--max-turns", "80", "--json"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const ArenaOptions& o = *parsed.options;
    EXPECT_EQ(o.levels, (std::vector<Difficulty>{Difficulty::Easy, Difficulty::VeryHard, Difficulty::Medium}));
    EXPECT_EQ(o.games, 12);
    EXPECT_EQ(o.planets.lo, 5);
    EXPECT_EQ(o.planets.hi, 30);
    // A single number sets both ends of a range, so "2" must come back as 2 to 2.
    EXPECT_EQ(o.crowns.lo, 2);
    EXPECT_EQ(o.crowns.hi, 2);
    EXPECT_EQ(o.density.hi, 100);
    EXPECT_EQ(o.rivals, 3);
    EXPECT_EQ(o.mode, MatchMode::RealTime);
    // The largest 32-bit unsigned value, which a parser going through a signed 32-bit integer
    // would not carry.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.threads, 3);
    EXPECT_EQ(o.maxTurns, 80);
    EXPECT_TRUE(o.json);
}

TEST(ArenaOptionsTest, RefusesWhatItCannotPlay) {
    // Rows cover different kinds of refusal: a level name with a space where the accepted spelling
    // is VeryHard, an empty entry after a comma, a reversed range, numbers out of range or not
    // numeric, an option with no value after it, and an unknown option.
    const std::vector<std::vector<std::string>> refused = {
        {"--levels", "Hard,Very Hard"}, {"--levels", "Hard,"}, {"--games", "0"},       {"--games", "ten"},
        {"--planets", "2-10"},          {"--planets", "20-10"}, {"--planets", "5-61"}, {"--crowns", "6"},
        {"--density", "-1"},            {"--rivals", "0"},      {"--mode", "fast"},    {"--seed", "-3"},
        {"--threads", "0"},             {"--max-turns"},        {"--colour", "red"},
    };
    for (const auto& args : refused) {
        const ParsedOptions parsed = parseArenaOptions(args);
        EXPECT_FALSE(parsed.options) << args[0];
        // A refusal must come with a message as well as without options, since the caller has
        // nothing else to show.
        EXPECT_FALSE(parsed.error.empty());
    }
}

// Refusals name what is wrong, whatever else stands on the line.
TEST(ArenaOptionsTest, RefusalMessages) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string twoLevels =
        "--levels needs at least two different levels: one level alone holds every seat and wins every game";
    // The cases also fix which complaint wins. After --seed, the unknown --colour is reported as
    // unknown, while the known --json means that the value is missing. Likewise --help does not
    // hide an unknown option, and naming Hard twice still counts as one level.
    const std::vector<Case> cases = {
        {{"--levels", "Hard"}, twoLevels},
        {{"--levels", "Hard,Hard", "--games", "5"}, twoLevels},
        {{"--rivals", "58"}, "invalid value for --rivals: 58 (expected an integer from 1 to 5)"},
        {{"--games", "12x"}, "invalid value for --games: 12x (expected an integer from 1 to 10000000)"},
        {{"--games", "5", "--colour", "red"}, "unknown option --colour"},
        {{"--help", "--colour"}, "unknown option --colour"},
        {{"--seed", "--colour"}, "unknown option --colour"},
        {{"--seed", "--json"}, "missing value after --seed"},
        {{"--games", "3", "--games", "4"}, "--games is given more than once"},
        {{"7"}, "unexpected argument 7"},
        {{"--campaign", "1-1", "--levels", "Hard"}, "--levels with --campaign takes two levels: the player's, then the rivals'"},
        {{"--campaign", "1-1", "--levels", "Hard,Hard,Easy"},
         "--levels with --campaign takes two levels: the player's, then the rivals'"},
        {{"--campaign", "1-11", "--levels", "Hard,Hard"},
         "invalid value for --campaign: 1-11 (expected U-L[,U-L...] or U, U from 1 to 4)"},
        {{"--campaign", "5", "--levels", "Hard,Hard"},
         "invalid value for --campaign: 5 (expected U-L[,U-L...] or U, U from 1 to 4)"},
        {{"--campaign", "2", "--levels", "Hard,Easy", "--planets", "9"},
         "--planets cannot be used with --campaign: the level fixes it"},
        {{"--list-levels", "--games", "4"}, "--list-levels takes no other option"},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = parseArenaOptions(c.args);
        EXPECT_FALSE(parsed.options) << c.args[0];
        // The whole text is compared, so rewording a message or changing a limit quoted in it
        // means updating this table.
        EXPECT_EQ(parsed.error, c.message);
    }
}

TEST(ArenaOptionsTest, CampaignLevelsAndListing) {
    const ParsedOptions parsed =
        parseArenaOptions({"--campaign", "3-100,1,4-2", "--levels", "Hard,Hard", "--threads", "2", "--max-turns", "90"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const std::vector<LevelKey>& keys = parsed.options->campaign;
    // The list 3-100,1,4-2 expands in the order given: one level, then the ten levels of universe
    // 1, then one more, which makes 12. Universe 1 therefore fills indices 1 to 10.
    ASSERT_EQ(keys.size(), 12u);
    EXPECT_EQ(keys.front(), (LevelKey{3, 100}));
    EXPECT_EQ(keys[1], (LevelKey{1, 1}));
    EXPECT_EQ(keys[10], (LevelKey{1, 10}));
    EXPECT_EQ(keys.back(), (LevelKey{4, 2}));
    EXPECT_EQ(parsed.options->maxTurns, 90);
    EXPECT_TRUE(parseArenaOptions({"--list-levels"}).options->listLevels);
    // Without --campaign a repeated level is accepted as long as two different ones remain; three
    // levels would be refused with it.
    EXPECT_TRUE(parseArenaOptions({"--levels", "Hard,Hard,Easy"}).options);
}

TEST(ArenaCampaignTest, PlaysEachLevelAsTheLocalSeatAgainstItsRivals) {
    installArenaHooks();
    ArenaOptions options;
    // With a campaign the first level is the player's and the second is the rivals'.
    options.levels = {Difficulty::Hard, Difficulty::Easy};
    options.campaign = {{1, 1}, {3, 31}, {4, 2}};
    options.maxTurns = 300;
    const std::vector<CampaignLevelResult> results = runCampaignLevels(options);
    // Hooks are shared state, so they are emptied before the checks; an ASSERT that returns early
    // then cannot leave the arena's hooks to a later test.
    installRivalHooks({});
    ASSERT_EQ(results.size(), 3u);
    for (const CampaignLevelResult& r : results) {
        SCOPED_TRACE(std::to_string(r.key.universe) + "-" + std::to_string(r.key.level));
        EXPECT_GT(r.turns, 0);
        // Points are given only for a win and depend on the level and the turns taken; a lost or
        // unfinished level scores 0.
        EXPECT_EQ(r.points, r.won ? levelPoints(r.key, r.turns) : 0);
    }
    EXPECT_EQ(results[1].key, (LevelKey{3, 31}));
    // Hard against Easy clears the first level.
    EXPECT_TRUE(results[0].won);
    const std::string table = campaignTable(options, results);
    EXPECT_NE(table.find("1-1     cleared"), std::string::npos) << table;
    EXPECT_NE(table.find("3-31"), std::string::npos);
    const std::string listing = levelListing();
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 141);
    EXPECT_NE(listing.find("       3    10        37      48      1      1 VA1.0.1.Universe~3~Level~10."), std::string::npos);
}

// The Wilson score interval stays inside 0 to 1 even at the extremes. With z = 1.96, 0 wins in 10
// games gives an upper bound of 3.84 / (10 + 3.84) = 0.2775, and 10 wins in 10 mirrors it with a
// lower bound of 0.7225.
TEST(ArenaReportTest, WilsonInterval) {
    const struct {
        int64_t wins, games;
        double low, high;
    } cases[] = {{50, 100, 0.4038, 0.5962}, {0, 10, 0.0, 0.2775}, {10, 10, 0.7225, 1.0}, {812, 1000, 0.7866, 0.8350}};
    for (const auto& c : cases) {
        const Interval i = wilsonInterval(c.wins, c.games);
        // The tolerance is half a unit of the table's fourth decimal, so the bounds must agree
        // with it to rounding.
        EXPECT_NEAR(i.low, c.low, 5e-5) << c.wins << "/" << c.games;
        EXPECT_NEAR(i.high, c.high, 5e-5) << c.wins << "/" << c.games;
    }
}

// The game's own path: the rivals through the simulation's hooks at the match's difficulty,
// seat 1 played at the same level on the same schedule by the caller.
GameState playAsTheGame(GameState state, Difficulty level, int32_t maxTurns) {
    installRivalAi();
    state.difficulty = level;
    if (state.mode == MatchMode::TurnBased) {
        while (!state.gameOver && !state.localDefeated && state.turnNumber() < maxTurns) {
            // Seat 1 is planned only on the turns when rivals of this level plan; without this
            // test an Easy seat 1 would move more often than its opponents.
            if (rivalsPlanTurn(state.turnNumber(), level))
                for (const Fleet& f : rivalTurnOrders(state, 1, level, {})) state.launch(f.seat, f.source, f.target, f.ships);
            state.commitTurn();
            state.advance(kTurnTicks * 100);
        }
    } else {
        std::vector<Impact> impacts;
        const int64_t period = rivalActPeriod(level);
        // The cap is given in turns but real time counts ticks, so it is converted; the product is
        // taken in 64 bits.
        while (!state.gameOver && !state.localDefeated && state.tick < int64_t(maxTurns) * kTurnTicks) {
            state.stepTick(impacts);
            // Seat 1 acts after the tick has been stepped, and only on multiples of the level's
            // period. The end of the match is tested again because the step itself may have
            // decided it.
            if (!state.gameOver && !state.localDefeated && state.tick % period == 0) rivalAct(state, 1, level);
        }
    }
    installRivalHooks({});
    return state;
}

TEST(ArenaMatchTest, OneLevelForAllSeatsPlaysExactlyAsTheGame) {
    // Counts the matches that are really compared, because some are skipped below.
    int compared = 0;
    for (MatchMode mode : {MatchMode::TurnBased, MatchMode::RealTime}) {
        for (Difficulty level : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard}) {
            for (int32_t rivals : {1, 3}) {
                for (uint32_t seed = 1; seed <= 4; ++seed) {
                    MapSettings settings;
                    // Gives each pairing of seed and rival count its own map, from 1001 to 4003,
                    // while the same maps recur across levels and modes.
                    settings.seed = seed * 1000 + uint32_t(rivals);
                    settings.planetCount = 9 + int32_t(seed);
                    settings.crownCount = int32_t(seed % 2);
                    settings.rivalCount = rivals;
                    settings.mode = mode;
                    const GameState start = startState(MapSpec::fromSettings(settings));
                    const GameState game = playAsTheGame(start, level, 150);
                    if (game.localDefeated && !game.gameOver) continue;  // the game stops; the arena goes on

                    // Must come after playAsTheGame, which installs the game's hooks and empties
                    // them before it returns. Installed any earlier, the arena's hooks would be
                    // gone by now.
                    installArenaHooks();
                    // Both runs begin from copies of one start state, so a difference at the end
                    // can come only from how the seats were played.
                    GameState arena = start;
                    const ArenaMatchResult result = playArenaState(arena, {level}, 0, 150);
                    installRivalHooks({});
                    SCOPED_TRACE(testing::Message() << difficultyName(level) << (mode == MatchMode::RealTime ? " real" : " turn")
                                                    << ", " << rivals << " rivals, seed " << seed);
                    EXPECT_EQ(arena.tick, game.tick);
                    // Whole planets and fleets are compared, not just the winner, so a single
                    // order given at another tick or with another amount is likely to show.
                    EXPECT_EQ(arena.planets, game.planets);
                    EXPECT_EQ(arena.fleets, game.fleets);
                    // A match that reached the cap has no winner in the arena's result, so 0 is
                    // expected whatever the state holds.
                    EXPECT_EQ(result.winner, game.gameOver ? game.winner : 0);
                    ++compared;
                }
            }
        }
    }
    // The loops make 2 x 3 x 2 x 4 = 48 matches. Requiring more than 30 keeps the test from
    // passing because nearly all of them were skipped.
    EXPECT_GT(compared, 30);
}

TEST(ArenaMatchTest, LevelsTakeTheSeatsInTurnAndRotateFromGameToGame) {
    installArenaHooks();
    MapSettings settings;
    settings.seed = 77;
    settings.planetCount = 12;
    settings.rivalCount = 3;
    const std::vector<Difficulty> levels = {Difficulty::Hard, Difficulty::Easy};
    const ArenaMatchResult first = playArenaMatch(settings, levels, 0, 5);
    const ArenaMatchResult second = playArenaMatch(settings, levels, 1, 5);
    installRivalHooks({});
    // Entry 0 belongs to no playing seat. In game 0 seats 1 to 4 alternate from Hard, and in game
    // 1 the list is shifted by one, so seat 1 gets Easy.
    EXPECT_EQ(first.seatLevels, (std::vector<Difficulty>{Difficulty::Hard, Difficulty::Hard, Difficulty::Easy,
                                                          Difficulty::Hard, Difficulty::Easy}));
    EXPECT_EQ(second.seatLevels[1], Difficulty::Easy);
    EXPECT_EQ(second.seatLevels[2], Difficulty::Hard);
    EXPECT_EQ(first.winner, 0);  // five turns decide nothing: a draw
    // Five turns of 20 ticks.
    EXPECT_EQ(first.ticks, 100);
    // Samples are grouped by the level that made the call, not by seat, so the two Easy seats
    // share one list.
    EXPECT_FALSE(first.callMicros[size_t(Difficulty::Hard)].empty());
    // Easy planned on turns 1 and 3 only, for each of its two seats.
    EXPECT_EQ(first.callMicros[size_t(Difficulty::Easy)].size(), 4u);
}

TEST(ArenaRunTest, ResultsDoNotDependOnTheThreadCount) {
    installArenaHooks();
    ArenaOptions options;
    // Three seats and three levels make a full rotation every three games, so 24 games hold eight
    // of them.
    options.games = 24;
    options.planets = {5, 14};
    options.crowns = {0, 2};
    options.density = {0, 100};
    options.rivals = 2;
    options.levels = {Difficulty::Hard, Difficulty::Medium, Difficulty::Easy};
    options.maxTurns = 60;
    for (MatchMode mode : {MatchMode::TurnBased, MatchMode::RealTime}) {
        options.mode = mode;
        options.threads = 1;
        const std::vector<ArenaMatchResult> one = runArena(options);
        // Five threads cannot split 24 games evenly, so games are likely to finish out of order;
        // results must still stand at their own game's index.
        options.threads = 5;
        const std::vector<ArenaMatchResult> five = runArena(options);
        // Has to stop the test on a mismatch, as the loop below indexes both lists by the length
        // of the first.
        ASSERT_EQ(one.size(), five.size());
        for (size_t g = 0; g < one.size(); ++g) {
            EXPECT_EQ(one[g].winner, five[g].winner) << g;
            EXPECT_EQ(one[g].ticks, five[g].ticks) << g;
            EXPECT_EQ(one[g].seatLevels, five[g].seatLevels) << g;
        }
        // A game's map follows from the options and its index alone, which lets any thread take
        // any game. Neighbouring games must still get different seeds.
        EXPECT_EQ(arenaMapSettings(options, 7), arenaMapSettings(options, 7));
        EXPECT_NE(arenaMapSettings(options, 7).seed, arenaMapSettings(options, 8).seed);
    }
    installRivalHooks({});
}

}  // namespace
}  // namespace vandrel
