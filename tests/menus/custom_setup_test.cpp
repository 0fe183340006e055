/*
 * Tests how the set-up form keeps its choices consistent and how a match starts from them. The
 * form's state is a CustomSetup; tests change it directly, through chooseMap, or by drawing the
 * form, finding a label in the picture and passing that point to clickSetup with the SetupUi. The
 * picture is drawn again after a change, because the next click must land on what the form now
 * shows. startCustomMatch then turns the set-up into a Match and also fills a second set-up, the
 * replay, from which a match can be started again.
 */
#include "menus/custom_setup.h"

#include <gtest/gtest.h>

#include "menus/setup_ui.h"
#include "setup_fixture.h"

namespace vandrel {
namespace {

using testing::generatedMap;
using testing::middleOf;
using testing::setupPicture;

CustomSetup randomSetup(int32_t planets, int32_t ai = 1, int32_t crowns = 0) {
    CustomSetup setup;
    setup.planetCount = planets;
    setup.aiPlayers = ai;
    setup.crownCount = crowns;
    return setup;
}

TEST(SetupLimits, AiAndCrownRangesFollowPlanetsAndSeats) {
    struct Case {
        bool room;
        int32_t planets, ai;
        int minAi, maxAi, maxCrowns;
    };
    // Crowns are limited to the planets left without an owner, and to five: with 7 planets, five
    // AI and the player, 7 - 5 - 1 = 1. In a room one rival seat is not for the AI, which lowers
    // its maximum on seven planets from 5 to 4.
    const Case cases[] = {
        {false, 3, 1, 1, 1, 1},   // exactly one rival, at most one Crown
        {true, 3, 0, 0, 0, 1},    // a room on 3 planets has no AI at all
        {false, 7, 1, 1, 5, 5},
        {false, 7, 5, 1, 5, 1},
        {true, 7, 0, 0, 4, 5},
        {false, 60, 5, 1, 5, 5},
    };
    for (const Case& c : cases) {
        CustomSetup setup = c.room ? roomSetupDefaults() : CustomSetup{};
        setup.planetCount = c.planets;
        setup.aiPlayers = c.ai;
        SCOPED_TRACE(::testing::Message() << "room " << c.room << ", " << c.planets << " planets, " << c.ai << " AI");
        EXPECT_EQ(minAi(setup), c.minAi);
        EXPECT_EQ(maxAi(setup), c.maxAi);
        EXPECT_EQ(maxCrowns(setup), c.maxCrowns);
    }
}

TEST(SetupLimits, DefaultsOfTheMenuAndRoomForms) {
    CustomSetup menu;
    CustomSetup room = roomSetupDefaults();
    EXPECT_TRUE(room.roomMode);
    EXPECT_EQ(menu.aiPlayers, 1);
    EXPECT_EQ(room.aiPlayers, 0);
    EXPECT_EQ(room.savedAiPlayers, 0);
    for (const CustomSetup& s : {menu, room}) {
        EXPECT_FALSE(s.chosenMap);
        EXPECT_EQ(s.planetCount, 7);
        EXPECT_EQ(s.crownCount, 0);
        EXPECT_EQ(s.density, 50);
        EXPECT_EQ(s.mode, MatchMode::TurnBased);
        EXPECT_EQ(s.difficulty, Difficulty::Medium);
        EXPECT_EQ(s.savedDifficulty, Difficulty::Medium);
    }
}

TEST(SetupLimits, RaisingAiOnSevenPlanetsDropsTheCrowns) {
    CustomSetup setup = randomSetup(7, 1, 3);
    SetupUi ui;
    // Four clicks take the AI from 1 to 5; the fifth must change nothing. With five AI the Crowns
    // fall from 3 to 7 - 5 - 1 = 1. The index picks one "+" among those in the picture: 0 for AI,
    // 1 for planets, 2 for Crowns.
    for (int i = 0; i < 5; ++i) clickSetup(setup, ui, {}, middleOf(setupPicture(setup, ui), "+", 0), 0);
    EXPECT_EQ(setup.aiPlayers, 5);
    EXPECT_EQ(setup.crownCount, 1);
    // The Crown "+" is the third; it can no longer raise the count.
    clickSetup(setup, ui, {}, middleOf(setupPicture(setup, ui), "+", 2), 0);
    EXPECT_EQ(setup.crownCount, 1);
}

TEST(SetupLimits, FewerPlanetsLowerAiThenCrowns) {
    struct Case {
        int32_t planets, ai, crowns, d;
        int32_t planetsAfter, aiAfter, crownsAfter;
    };
    // The AI has to be lowered before the Crowns. In the first case, 6 planets allow 4 AI, which
    // leaves room for 6 - 4 - 1 = 1 Crown; with the old count of 5 AI the limit would be 0 and the
    // Crown would be lost.
    const Case cases[] = {
        {7, 5, 1, -1, 6, 4, 1},
        {5, 3, 1, -1, 4, 2, 1},
        {4, 2, 1, -1, 3, 1, 1},
        {3, 1, 1, -1, 3, 1, 1},   // already at the lower end
        {60, 5, 5, +1, 60, 5, 5}, // already at the upper end
        {8, 1, 5, -1, 7, 1, 5},
        {7, 1, 5, -1, 6, 1, 4},
    };
    for (const Case& c : cases) {
        CustomSetup setup = randomSetup(c.planets, c.ai, c.crowns);
        changePlanetCount(setup, c.d);
        SCOPED_TRACE(::testing::Message() << c.planets << " planets " << c.d);
        EXPECT_EQ(setup.planetCount, c.planetsAfter);
        EXPECT_EQ(setup.aiPlayers, c.aiAfter);
        EXPECT_EQ(setup.crownCount, c.crownsAfter);
    }
}

TEST(VeryHard, OfferedOnlyForATurnBasedDuelOfFiveToFifteenPlanets) {
    struct Case {
        const char* what;
        CustomSetup setup;
        bool allowed;
    };
    // Starts from ten planets and one rival, a set-up that allows Very Hard, so the change alone
    // can rule it out.
    auto with = [](auto change) {
        CustomSetup s = randomSetup(10);
        change(s);
        return s;
    };
    auto chosen = [](const MapSpec& map) {
        CustomSetup s;
        chooseMap(s, map);
        return s;
    };
    // The same duel as the allowed generated one, but read back from its listing, so being stored
    // is what rules it out.
    MapSpec listed = *parseMapCode(generatedMap(9).listingCode());
    const Case cases[] = {
        {"10 planets", randomSetup(10), true},
        {"5 planets", randomSetup(5), true},
        {"15 planets", randomSetup(15), true},
        {"4 planets", randomSetup(4), false},
        {"16 planets", randomSetup(16), false},
        {"two Crowns", randomSetup(10, 1, 2), true},
        {"three Crowns", randomSetup(10, 1, 3), false},
        {"two rivals", randomSetup(10, 2), false},
        {"real time", with([](CustomSetup& s) { s.mode = MatchMode::RealTime; }), false},
        {"room", with([](CustomSetup& s) { s.roomMode = true; }), false},
        {"generated duel map", chosen(generatedMap(9)), true},
        {"generated map of 20", chosen(generatedMap(20)), false},
        {"map with two rivals", chosen(generatedMap(9, 2)), false},
        {"real-time map", chosen(generatedMap(9, 1, MatchMode::RealTime)), false},
        {"stored map", chosen(listed), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(veryHardAllowed(c.setup), c.allowed) << c.what;
        CustomSetup s = c.setup;
        // Very Hard is set even where it is not allowed, because the planet count can change after
        // the choice. effectiveDifficulty must then answer Hard.
        s.difficulty = Difficulty::VeryHard;
        EXPECT_EQ(effectiveDifficulty(s), c.allowed ? Difficulty::VeryHard : Difficulty::Hard) << c.what;
    }
}

TEST(VeryHard, SixteenPlanetsShowAndStartHard) {
    CustomSetup setup = randomSetup(15);
    SetupUi ui;
    // The first click opens the difficulty list from its box; the second picks an entry, which
    // also closes the list.
    clickSetup(setup, ui, {}, middleOf(setupPicture(setup, ui), "Medium"), 0);
    ASSERT_TRUE(ui.difficultyListOpen);
    clickSetup(setup, ui, {}, middleOf(setupPicture(setup, ui), "Very Hard"), 0);
    EXPECT_EQ(setup.difficulty, Difficulty::VeryHard);
    EXPECT_FALSE(ui.difficultyListOpen);

    clickSetup(setup, ui, {}, middleOf(setupPicture(setup, ui), "+", 1), 0);  // planets to 16
    // Must not add a second step to that of the click: the count goes from 15 to 16 and stays
    // there.
    holdStep(setup, ui, 0, false);
    ASSERT_EQ(setup.planetCount, 16);
    DrawList picture = setupPicture(setup, ui);
    EXPECT_TRUE(testing::hasText(picture, "Hard"));
    EXPECT_FALSE(testing::hasText(picture, "Very Hard"));
    clickSetup(setup, ui, {}, middleOf(picture, "Hard"), 0);
    DrawList list = setupPicture(setup, ui);
    EXPECT_EQ(testing::textsNamed(list, "Hard").size(), 2u);  // the box and the list's entry
    EXPECT_FALSE(testing::hasText(list, "Very Hard"));

    CustomSetup replay;
    AppScreen appScreen = AppScreen::MainMenu;
    Match match = startCustomMatch(setup, replay, appScreen);
    EXPECT_EQ(match.state.difficulty, Difficulty::Hard);
}

TEST(StartCustomMatch, VeryHardMatchOnAMapThatReadsHard) {
    CustomSetup setup = randomSetup(9);
    setup.difficulty = Difficulty::VeryHard;
    CustomSetup replay;
    AppScreen appScreen = AppScreen::MainMenu;
    Match match = startCustomMatch(setup, replay, appScreen);
    EXPECT_EQ(match.state.difficulty, Difficulty::VeryHard);
    ASSERT_TRUE(match.map);
    // A map holds Hard in place of Very Hard, which a settings code refuses. The match state and
    // the replay keep Very Hard, so the difficulty being played must be read from the match and
    // not from its map.
    EXPECT_EQ(match.map->difficulty, Difficulty::Hard);
    EXPECT_EQ(match.map->settings.difficulty, Difficulty::Hard);
    EXPECT_EQ(parseMapCode(match.map->code())->difficulty, Difficulty::Hard);
    EXPECT_EQ(replay.difficulty, Difficulty::VeryHard);
}

TEST(StartCustomMatch, RandomMapIsGeneratedFromTheSetup) {
    CustomSetup setup = randomSetup(12, 3, 2);
    setup.density = 30;
    setup.mode = MatchMode::RealTime;
    setup.savedAiPlayers = 4;
    // Starts as a room set-up with no AI, so the checks below show that the start overwrote it.
    CustomSetup replay = roomSetupDefaults();
    AppScreen appScreen = AppScreen::MainMenu;
    Match first = startCustomMatch(setup, replay, appScreen);
    Match second = startCustomMatch(setup, replay, appScreen);
    ASSERT_TRUE(first.map && second.map);
    const MapSettings& s = first.map->settings;
    EXPECT_TRUE(first.map->generated);
    EXPECT_EQ(s.planetCount, 12);
    EXPECT_EQ(s.crownCount, 2);
    EXPECT_EQ(s.density, 30);
    EXPECT_EQ(s.rivalCount, 3);
    EXPECT_EQ(s.mode, MatchMode::RealTime);
    EXPECT_NE(first.map->settings.seed, second.map->settings.seed);  // a fresh galaxy every start
    EXPECT_EQ(first.state.planets.size(), 12u);
    EXPECT_EQ(first.state.mode, MatchMode::RealTime);
    EXPECT_EQ(first.state.rivalCount, 3);
    // A newly generated map gives 0; a chosen map started unchanged gives 1.
    EXPECT_EQ(first.mapSaveState, 0);
    EXPECT_EQ(appScreen, AppScreen::Playing);
    EXPECT_TRUE(first.canResume);
    EXPECT_FALSE(replay.roomMode);
    EXPECT_EQ(replay.planetCount, 12);
    EXPECT_EQ(replay.aiPlayers, 3);
    EXPECT_EQ(replay.savedAiPlayers, 4);
    EXPECT_EQ(replay.mode, MatchMode::RealTime);
}

TEST(StartCustomMatch, ChosenMapKeepsItsCodeUnlessTheRivalsChange) {
    const MapSpec map = generatedMap(11, 2, MatchMode::TurnBased, 1, Difficulty::Easy);
    CustomSetup setup;
    chooseMap(setup, map);
    CustomSetup replay;
    AppScreen appScreen = AppScreen::MainMenu;
    Match same = startCustomMatch(setup, replay, appScreen);
    ASSERT_TRUE(same.map);
    EXPECT_EQ(same.map->code(), map.code());
    EXPECT_EQ(same.mapSaveState, 1);
    EXPECT_EQ(same.state.rivalCount, 2);
    ASSERT_TRUE(replay.chosenMap);
    EXPECT_EQ(replay.chosenMap->code(), map.code());
    EXPECT_EQ(replay.previewPlanets, setup.previewPlanets);

    // "Play again?" starts from the replay set-up itself.
    Match again = startCustomMatch(replay, replay, appScreen);
    // That start both read the replay and overwrote it, so the chosen map must survive the same
    // object being passed as both arguments.
    EXPECT_EQ(again.mapSaveState, 1);
    ASSERT_TRUE(replay.chosenMap);
    EXPECT_EQ(replay.chosenMap->code(), map.code());

    // The map was made for two rivals. Asking for three gives the match another map, still of 11
    // planets, with its own code and a save state of 0.
    setup.aiPlayers = 3;
    Match more = startCustomMatch(setup, replay, appScreen);
    EXPECT_NE(more.map->code(), map.code());
    EXPECT_EQ(more.mapSaveState, 0);
    EXPECT_EQ(more.state.rivalCount, 3);
    EXPECT_EQ(more.state.planets.size(), 11u);
}

TEST(ChooseMap, RandomMapRestoresTheAiAndDifficultySetBefore) {
    CustomSetup setup = randomSetup(9, 3);
    setup.difficulty = Difficulty::Easy;
    // Differs from the set-up in both AI and difficulty, so that taking them over and restoring
    // them can be seen.
    const MapSpec duel = generatedMap(9, 1, MatchMode::TurnBased, 0, Difficulty::Hard);
    chooseMap(setup, duel);
    EXPECT_EQ(setup.aiPlayers, 1);
    EXPECT_EQ(setup.difficulty, Difficulty::Hard);
    EXPECT_EQ(setup.chosenMapSeats, duel.maxSeats());
    EXPECT_EQ(setup.previewPlanets, duel.materializePlanets());
    EXPECT_EQ(maxAi(setup), std::min(5, duel.maxSeats() - 1));

    // The player's own changes on a chosen map survive choosing the same map again...
    setup.aiPlayers = 2;
    chooseMap(setup, duel);
    EXPECT_EQ(setup.aiPlayers, 2);
    // ...and a second map does not overwrite what was saved from the random map.
    chooseMap(setup, generatedMap(14, 4, MatchMode::RealTime, 0, Difficulty::Medium, 5));
    EXPECT_EQ(setup.aiPlayers, 4);
    EXPECT_EQ(setup.difficulty, Difficulty::Medium);

    // Gives back what the first chooseMap saved from the random set-up: 3 AI and Easy. Had the
    // second map saved again, 2 AI and Hard would return here.
    chooseMap(setup, std::nullopt);
    EXPECT_FALSE(setup.chosenMap);
    EXPECT_TRUE(setup.previewPlanets.empty());
    EXPECT_EQ(setup.chosenMapSeats, 0);
    EXPECT_EQ(setup.aiPlayers, 3);
    EXPECT_EQ(setup.difficulty, Difficulty::Easy);
}

TEST(ChooseMap, RoomFormSeatsOneRivalFewerAsAi) {
    CustomSetup room = roomSetupDefaults();
    chooseMap(room, generatedMap(12, 3));
    // One rival's seat in a room is not given to the AI: three rivals leave 2 AI, and one rival
    // leaves none.
    EXPECT_EQ(room.aiPlayers, 2);
    chooseMap(room, generatedMap(12, 1, MatchMode::TurnBased, 0, Difficulty::Medium, 3));
    EXPECT_EQ(room.aiPlayers, 0);
}

}  // namespace
}  // namespace vandrel
