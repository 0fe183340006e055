/*
 * Checks the set-up panel by drawing it into a DrawList, pressing where a caption was drawn, and
 * looking at what changed in the setup, the panel state or the returned action. Nearly every press
 * draws the panel afresh first, so a caption's position always belongs to the current state; only
 * the density slider is pressed at fixed coordinates. CustomSetup holds the choices, while SetupUi
 * holds what is going on in the panel: an open list, a slider drag, a held stepper. Time is passed
 * in as milliseconds, so holds are tested without waiting.
 */
#include "menus/setup_ui.h"

#include <gtest/gtest.h>

#include "ui/palette.h"
#include "setup_fixture.h"

namespace vandrel {
namespace {

using namespace vandrel::testing;

// The same panel serves the menu, the question after a match and the private room form. Each row
// names a caption that must be drawn and the action its press must return.
TEST(SetupPanel, ButtonsOfTheThreeUses) {
    CustomSetup chosen;
    chooseMap(chosen, generatedMap(9));
    struct Case {
        const char* what;
        CustomSetup setup;
        SetupContext context;
        const char* title;
        const char* caption;
        SetupAction action;
    };
    const SetupContext playAgain{true, true, true};
    // The last row combines the room form with the context of a finished match: the form wins, so
    // the title is its own and "Back" leaves the form instead of quitting.
    const Case cases[] = {
        {"menu", CustomSetup{}, {}, "Custom Game", "Start game", SetupAction::StartMatch},
        {"menu", CustomSetup{}, {}, "Custom Game", "Back", SetupAction::Back},
        {"chosen map", chosen, {}, "Custom Game", "Start game", SetupAction::StartMatch},
        {"chosen map", chosen, {}, "Custom Game", "Back", SetupAction::Back},
        {"play again", CustomSetup{}, playAgain, "Play again?", "Yes", SetupAction::StartMatch},
        {"play again", CustomSetup{}, playAgain, "Play again?", "No", SetupAction::Quit},
        {"play again", CustomSetup{}, playAgain, "Play again?", "Share map", SetupAction::ShareMap},
        {"play again on a chosen map", chosen, playAgain, "Play again?", "No", SetupAction::Quit},
        {"room", roomSetupDefaults(), {}, "Create private room", "Create room", SetupAction::CreateRoom},
        {"room", roomSetupDefaults(), {}, "Create private room", "Back", SetupAction::LeaveRoomForm},
        {"room over a finished match", roomSetupDefaults(), playAgain, "Create private room", "Back",
         SetupAction::LeaveRoomForm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.what << ": " << c.caption);
        // A copy, because the table is const and a press may change the setup.
        CustomSetup setup = c.setup;
        SetupUi ui;
        EXPECT_TRUE(hasText(setupPicture(setup, ui, c.context), c.title));
        SetupClick click = press(setup, ui, c.caption, 0, c.context);
        EXPECT_EQ(click.action, c.action);
        // Holds for "Share map" too: that press is reported by the action alone.
        EXPECT_FALSE(click.shareMap);
    }
}

// Outcome and sharing depend on the context only; with the default context the same setup shows
// neither.
TEST(SetupPanel, PlayAgainShowsTheOutcomeAndShareOnlyForAMap) {
    CustomSetup setup;
    SetupUi ui;
    DrawList won = setupPicture(setup, ui, {true, true, true});
    EXPECT_TRUE(hasText(won, "Victory"));
    EXPECT_FALSE(hasText(won, "Defeat"));
    DrawList lost = setupPicture(setup, ui, {true, false, false});
    EXPECT_TRUE(hasText(lost, "Defeat"));
    EXPECT_FALSE(hasText(lost, "Share map"));
    EXPECT_FALSE(hasText(setupPicture(setup, ui), "Share map"));
    EXPECT_FALSE(hasText(setupPicture(setup, ui), "Victory"));
}

TEST(SetupPanel, ChosenMapHidesTheRandomMapRows) {
    CustomSetup setup;
    SetupUi ui;
    // The same captions are looked for before and after the map is chosen, so the second search
    // cannot pass merely because a caption is misspelt.
    const char* rows[] = {"Real time", "Turn based", "Planets", "Crown planets", "Density", "Sparse", "Dense"};
    DrawList random = setupPicture(setup, ui);
    for (const char* row : rows) EXPECT_TRUE(hasText(random, row)) << row;
    EXPECT_TRUE(hasText(random, "Random Map"));

    const MapSpec map = generatedMap(13);
    chooseMap(setup, map);
    DrawList chosen = setupPicture(setup, ui);
    for (const char* row : rows) EXPECT_FALSE(hasText(chosen, row)) << row;
    EXPECT_TRUE(hasText(chosen, map.name));
    // The summary comes from the map, not from the setup's own planet count, which is still 7
    // here.
    EXPECT_TRUE(hasText(chosen, "13 planets   Turn based"));
    // The buttons move up under the AI row.
    EXPECT_LT(firstText(chosen, "Start game")->p.y, firstText(random, "Start game")->p.y);
}

TEST(SetupPanel, ModeButtonsAndSteppers) {
    CustomSetup setup;
    SetupUi ui;
    press(setup, ui, "Real time");
    EXPECT_EQ(setup.mode, MatchMode::RealTime);
    // The chosen mode is the primary button: its caption in background colour.
    EXPECT_TRUE(sameColour(firstText(setupPicture(setup, ui), "Real time")->colour, palette::background));
    // Checked together with the line above, this shows that exactly one of the two modes is
    // marked.
    EXPECT_TRUE(sameColour(firstText(setupPicture(setup, ui), "Turn based")->colour, palette::text));
    press(setup, ui, "Turn based");
    EXPECT_EQ(setup.mode, MatchMode::TurnBased);

    // "-" and "+" in drawing order: AI players, planets, Crown planets.
    press(setup, ui, "+", 0);
    EXPECT_EQ(setup.aiPlayers, 2);
    press(setup, ui, "-", 0);
    // The second press finds the count at its minimum already: 1 goes to 2, back to 1, and stays
    // there.
    press(setup, ui, "-", 0);
    EXPECT_EQ(setup.aiPlayers, 1);
    press(setup, ui, "+", 2);
    press(setup, ui, "+", 2);
    EXPECT_EQ(setup.crownCount, 2);
    press(setup, ui, "-", 2);
    EXPECT_EQ(setup.crownCount, 1);
    press(setup, ui, "-", 1);
    // The press on the planets' "-" also began a hold. Reporting the button as up ends it, and the
    // count stays at the 6 that the press itself made of 7.
    holdStep(setup, ui, 0, false);
    EXPECT_EQ(setup.planetCount, 6);
    // The values are drawn between their buttons.
    DrawList picture = setupPicture(setup, ui);
    EXPECT_TRUE(hasText(picture, "6"));
    EXPECT_TRUE(hasText(picture, "1"));
}

TEST(SetupPanel, DifficultyListPicksAndAnyPressClosesIt) {
    CustomSetup setup;
    SetupUi ui;
    // The closed selector shows the difficulty in force, so its caption is the place to press.
    press(setup, ui, "Medium");
    ASSERT_TRUE(ui.difficultyListOpen);
    DrawList list = setupPicture(setup, ui);
    for (const char* level : {"Easy", "Hard", "Very Hard"}) EXPECT_TRUE(hasText(list, level)) << level;
    // The entry of the difficulty in force is primary.
    EXPECT_TRUE(sameColour(testing::textsNamed(list, "Medium")[1]->colour, palette::background));
    // Medium is still in force, so the only "Easy" drawn is the list entry. After this press the
    // selector says "Easy", and pressing that text opens the list again.
    press(setup, ui, "Easy");
    EXPECT_EQ(setup.difficulty, Difficulty::Easy);
    EXPECT_FALSE(ui.difficultyListOpen);

    // With the list open, a press on "Start game" only closes the list.
    press(setup, ui, "Easy");
    ASSERT_TRUE(ui.difficultyListOpen);
    EXPECT_EQ(press(setup, ui, "Start game").action, SetupAction::None);
    EXPECT_FALSE(ui.difficultyListOpen);
    EXPECT_EQ(setup.difficulty, Difficulty::Easy);
}

// The track runs from x 487 to 695, 208 wide. At 513 the pointer is 26 along, 12.5 percent, which
// becomes 13; at 565 it is 78 along, 37.5 percent, which becomes 38.
TEST(SetupPanel, DensityFollowsThePointerRoundingHalvesUp) {
    struct Case {
        float x;
        int32_t density;
    };
    // The first and last presses lie beyond the track's ends but inside the press area, which
    // reaches 12 further on each side; they clamp to 0 and 100.
    const Case presses[] = {{475, 0}, {487, 0}, {513, 13}, {565, 38}, {591, 50}, {695, 100}, {706.9f, 100}};
    for (const Case& c : presses) {
        CustomSetup setup;
        SetupUi ui;
        clickSetup(setup, ui, {}, {c.x, 390}, 0);
        EXPECT_TRUE(ui.densityDragging) << c.x;
        EXPECT_EQ(setup.density, c.density) << c.x;
    }

    CustomSetup setup;
    SetupUi ui;
    clickSetup(setup, ui, {}, {591, 364}, 0);
    dragSetup(setup, ui, {PointerEventType::Move, {513, 200}});
    EXPECT_EQ(setup.density, 13);  // the drag follows x wherever the pointer is
    dragSetup(setup, ui, {PointerEventType::Move, {900, 200}});
    EXPECT_EQ(setup.density, 100);
    dragSetup(setup, ui, {PointerEventType::Release, {900, 200}});
    EXPECT_FALSE(ui.densityDragging);
    // The button is up by now. Were the drag still on, this x would give 0.
    dragSetup(setup, ui, {PointerEventType::Move, {487, 390}});
    EXPECT_EQ(setup.density, 100);

    // Just outside the press area nothing starts.
    for (Vector2 outside : {Vector2{474, 390}, Vector2{707, 390}, Vector2{591, 362}, Vector2{591, 419}}) {
        CustomSetup s;
        SetupUi u;
        clickSetup(s, u, {}, outside, 0);
        EXPECT_FALSE(u.densityDragging) << outside.x << ", " << outside.y;
        // The presses at x 591 would give 50 as well, so for those two it is the dragging flag
        // that tells.
        EXPECT_EQ(s.density, 50);
    }
}

// The times a held "+" from 7 planets steps at: 500 ms to the first repeat, every 200 ms up
// to 1500 ms, every 100 ms up to 2500 ms, then every 40 ms until 60.
std::vector<int64_t> expectedHoldSteps() {
    // The 0 is the press itself. These seven times, ten more up to 2500 and 36 up to 3940 make 53
    // steps, which is what 7 planets need to reach 60.
    std::vector<int64_t> times = {0, 500, 700, 900, 1100, 1300, 1500};
    for (int64_t t = 1600; t <= 2500; t += 100) times.push_back(t);
    for (int64_t t = 2540; t <= 3940; t += 40) times.push_back(t);
    return times;
}

TEST(PlanetHold, StepsQuickerTheLongerItIsHeld) {
    CustomSetup setup;
    SetupUi ui;
    // A start other than 0 shows that the steps are timed from the press and not from the clock's
    // zero. The name hides the fixture's press() in this test, so the click is made with
    // clickSetup.
    const int64_t press = 10000;
    std::vector<int64_t> steps;
    // Taken before the click, so that the step made by the press is recorded too, at time 0.
    int32_t before = setup.planetCount;
    clickSetup(setup, ui, {}, middleOf(setupPicture(setup, ui), "+", 1), press);
    for (int64_t now = press; now <= press + 5000; ++now) {
        holdStep(setup, ui, now, true);
        // One entry for each planet gained, so two steps within one millisecond would show up as a
        // repeated time.
        for (; before < setup.planetCount; ++before) steps.push_back(now - press);
        if (now - press == 2500) {
            // 17 steps have happened by now, the one at exactly 2500 included: 7 + 17 = 24.
            EXPECT_EQ(setup.planetCount, 24);
        }
    }
    EXPECT_EQ(steps, expectedHoldSteps());
    EXPECT_EQ(setup.planetCount, 60);
    EXPECT_FALSE(ui.hold.holding);  // ended at 60
}

TEST(PlanetHold, SlowFramesCatchUpAndTheHoldEnds) {
    // The press already makes one step, so a hold from 20 upwards comes back with 21 planets.
    auto heldFrom = [](int32_t planets, int direction, int64_t pressMs) {
        std::pair<CustomSetup, SetupUi> s;
        s.first.planetCount = planets;
        clickSetup(s.first, s.second, {}, middleOf(setupPicture(s.first, s.second), direction < 0 ? "-" : "+", 1),
                   pressMs);
        return s;
    };
    auto [setup, ui] = heldFrom(20, 1, 0);
    holdStep(setup, ui, 950, true);  // the steps due at 500, 700 and 900 all happen
    EXPECT_EQ(setup.planetCount, 24);
    // Letting go at 1000 comes before the next step, due at 1100. The later call with the button
    // down must not revive the hold.
    holdStep(setup, ui, 1000, false);
    EXPECT_FALSE(ui.hold.holding);
    holdStep(setup, ui, 3000, true);
    EXPECT_EQ(setup.planetCount, 24);

    auto [down, downUi] = heldFrom(5, -1, 0);
    // 5 becomes 4 by the press and 3 by the first repeat. That is the minimum, so the hold ends
    // although far more steps are due.
    holdStep(down, downUi, 10000, true);
    EXPECT_EQ(down.planetCount, 3);
    EXPECT_FALSE(downUi.hold.holding);

    auto [released, releasedUi] = heldFrom(10, 1, 0);
    // A release event ends the hold as well, without a holdStep call in between.
    dragSetup(released, releasedUi, {PointerEventType::Release, {}});
    holdStep(released, releasedUi, 10000, true);
    EXPECT_EQ(released.planetCount, 11);

    auto [mapped, mappedUi] = heldFrom(10, 1, 0);
    // Choosing a map takes the planet stepper away in mid-hold. The next holdStep ends the hold
    // without a step, and the count stays at 11 although the map has 9 planets.
    chooseMap(mapped, generatedMap(9));
    holdStep(mapped, mappedUi, 10000, true);
    EXPECT_FALSE(mappedUi.hold.holding);
    EXPECT_EQ(mapped.planetCount, 11);
}

}  // namespace
}  // namespace vandrel
