/*
 * Draws the set-up panel and turns presses into changes of `CustomSetup` or into a `SetupAction`
 * for the owner. `buildSetup` and `clickSetup` both go through `setupPanel`, with a drawing or a
 * pressing pass, so picture and press areas cannot drift apart. Two gestures outlast the press
 * that starts them: `dragSetup` carries on a density drag and `holdStep` repeats a held planet
 * button, both from state kept in `SetupUi`. While My Maps is open, it takes the panel's place in
 * both passes.
 */
#include "menus/setup_ui.h"

#include <algorithm>
#include <cmath>

#include "mapgen/generator.h"
#include "menus/map_card.h"
#include "menus/my_maps_ui.h"
#include "ui/palette.h"
#include "menus/setup_layout.h"
#include "ui/list_widgets.h"
#include "ui/panel_pass.h"
#include "ui/widgets.h"
#include "ui/text_metrics.h"

namespace vandrel {

namespace {

// Hold steps come quicker the longer the button is held.
constexpr int64_t kFirstRepeatMs = 500;
// Both phase limits count from the press itself, not from the first repeat.
constexpr int64_t kSlowPhaseMs = 1500;
constexpr int64_t kMiddlePhaseMs = 2500;
constexpr int64_t kSlowStepMs = 200;
constexpr int64_t kMiddleStepMs = 100;
constexpr int64_t kFastStepMs = 40;

void drawDifficultyBox(DrawList& list, const SetupLayout& l, bool open, Difficulty shown, Vector2 pointer) {
    const Rectangle box = l.difficultyBox;
    list.rect(box, hit(pointer, box) ? palette::line : palette::background);
    list.rectLines(box, 1, open ? palette::accent : palette::line);
    list.text(difficultyName(shown), {279, 177}, 20, palette::text);
    // The sign flips the arrow: with 3 the middle point lies at 190 below ends at 184, pointing
    // down; with -3 it points up for an open list.
    float e = open ? -3 : 3;
    list.line({446, 187 - e}, {451, 187 + e}, 2, palette::accent);
    list.line({451, 187 + e}, {456, 187 - e}, 2, palette::accent);
}

const char* primaryCaption(const CustomSetup& setup, const SetupLayout& l) {
    return l.playAgain ? "Yes" : setup.roomMode ? "Create room" : "Start game";
}

void endHold(SetupUi& ui) { ui.hold = PlanetHold{}; }

// One step of a held planet button; the hold ends at either end of the range.
void holdOnce(CustomSetup& setup, SetupUi& ui) {
    changePlanetCount(setup, ui.hold.direction);
    // The count is tested after the step, so a hold that reaches the limit stops at once.
    int end = ui.hold.direction < 0 ? kMinPlanets : kMaxPlanets;
    if (setup.planetCount == end) endHold(ui);
}

void startHold(CustomSetup& setup, SetupUi& ui, int direction, int64_t nowMs) {
    // The hold is filled in before the first step, because `holdOnce` reads its direction and may
    // clear it again at a limit. In the other order, a press that reaches the limit would leave a
    // hold running.
    ui.hold = {true, direction, nowMs, nowMs + kFirstRepeatMs};
    holdOnce(setup, ui);
}

void setDensity(CustomSetup& setup, const SetupLayout& l, float pointerX) {
    // On the track from 487 to 695, a pointer at 591 gives 104 / 208 = 0.5 and so density 50.
    // Positions beyond either end are clamped to 0 or 100.
    double share = (double(pointerX) - l.densityLeft) / (l.densityRight - l.densityLeft);
    share = std::fmin(1.0, std::fmax(0.0, share));
    setup.density = int32_t(std::round(share * 100));
}

// The mode, planet, Crown and density rows of a random map.
void randomMapRows(PanelPass& pass, CustomSetup& setup, SetupUi& ui, const SetupLayout& l, int64_t nowMs) {
    if (pass.button(l.realTime, "Real time", setup.mode == MatchMode::RealTime)) setup.mode = MatchMode::RealTime;
    if (pass.button(l.turnBased, "Turn based", setup.mode == MatchMode::TurnBased)) setup.mode = MatchMode::TurnBased;
    pass.text("Planets", 265, 271, 22, palette::text);
    // The step is not applied here: `startHold` makes the first change at once and schedules the
    // repeats.
    if (int step = pass.stepper(l.planetMinus, l.planetPlus, setup.planetCount, kMinPlanets, kMaxPlanets))
        startHold(setup, ui, step, nowMs);
    pass.text("Crown planets", 265, 322, 22, palette::text);
    if (int step = pass.stepper(l.crownMinus, l.crownPlus, setup.crownCount, 0, maxCrowns(setup)))
        setup.crownCount = std::max(0, std::min(setup.crownCount + step, maxCrowns(setup)));
    pass.text("Density", 265, 370, 22, palette::text);
    if (DrawList* list = pass.list)
        listSlider(*list, l.densityLeft, l.densityRight, l.densityY, float(setup.density), palette::accent,
                   ui.densityDragging);
    // The press sets the density right away and also starts the drag, so a simple tap on the track
    // works without a move.
    if (pass.pressed(l.densityPress)) {
        ui.densityDragging = true;
        setDensity(setup, l, pass.point.x);
    }
    pass.text("Sparse", l.densityLeft, 399, 16, palette::dimText);
    pass.text("Dense", l.densityRight - textWidth("Dense", 16), 399, 16, palette::dimText);
}

// The open difficulty list, drawn over the panel; it takes every press, and closes.
void difficultyList(PanelPass& pass, CustomSetup& setup, SetupUi& ui, const SetupLayout& l) {
    // The effective difficulty is marked, which need not be the stored one. It is read before the
    // loop, so a pick does not shift the mark midway.
    const Difficulty shown = effectiveDifficulty(setup);
    for (int i = 0; i < l.difficultyEntries; ++i)
        if (pass.button(difficultyEntry(i), difficultyName(Difficulty(i)), Difficulty(i) == shown))
            setup.difficulty = Difficulty(i);
    // A press closes the list whether or not it hit an entry; drawing must leave it open.
    if (!pass.isDrawing()) ui.difficultyListOpen = false;
}

}  // namespace

SetupClick setupPanel(PanelPass& pass, CustomSetup& setup, SetupUi& ui, const SetupContext& context, int64_t nowMs) {
    if (ui.myMapsOpen) return myMapsPanel(pass, setup, ui);
    const SetupLayout l = setupLayout(setup, context);
    // The open list lies over the rest and takes every press.
    if (ui.difficultyListOpen && !pass.isDrawing()) {
        // Handled before the other controls, so a press on an entry cannot also reach the row it
        // covers.
        difficultyList(pass, setup, ui, l);
        return {};
    }
    pass.panel(l.panel);
    const char* title = l.playAgain ? "Play again?" : setup.roomMode ? "Create private room" : "Custom Game";
    pass.text(title, 480, l.titleY, 32, palette::text, true);
    if (l.playAgain) pass.text(context.victory ? "Victory" : "Defeat", 480, 51, 16, palette::dimText, true);

    MapCard card;
    card.rect = l.card;
    card.map = setup.chosenMap ? &*setup.chosenMap : nullptr;
    card.planets = &setup.previewPlanets;
    card.chevron = true;
    if (mapCard(pass, card) == MapCardPress::Card) {
        // Ended here because the planet buttons disappear behind My Maps.
        endHold(ui);
        openMyMaps(ui);
        return {};
    }

    pass.text("AI difficulty", 265, 143, 17, palette::dimText);
    pass.text("AI players", 487, 143, 17, palette::dimText);
    if (DrawList* list = pass.list) drawDifficultyBox(*list, l, ui.difficultyListOpen, effectiveDifficulty(setup), pass.point);
    if (pass.pressed(l.difficultyBox)) {
        ui.difficultyListOpen = true;
        return {};
    }
    if (int step = pass.stepper(l.aiMinus, l.aiPlus, setup.aiPlayers, minAi(setup), maxAi(setup))) {
        setup.aiPlayers = std::max(minAi(setup), std::min(setup.aiPlayers + step, maxAi(setup)));
        // The Crown limit depends on the set-up, so it is applied again after the number of AI
        // players has changed. A chosen map has no Crown row and is left alone.
        if (!setup.chosenMap) setup.crownCount = std::min(setup.crownCount, maxCrowns(setup));
        return {};
    }
    if (!l.chosenMap) randomMapRows(pass, setup, ui, l, nowMs);

    if (pass.button(l.primary, primaryCaption(setup, l), true))
        return {setup.roomMode ? SetupAction::CreateRoom : SetupAction::StartMatch, {}};
    // No map is passed along; the empty `shareMap` tells the owner to use the finished match's
    // map.
    if (l.hasShare && pass.button(l.share, "Share map", false)) return {SetupAction::ShareMap, {}};
    if (pass.button(l.second, l.playAgain ? "No" : "Back", false)) {
        if (setup.roomMode) return {SetupAction::LeaveRoomForm, {}};
        return {l.playAgain ? SetupAction::Quit : SetupAction::Back, {}};
    }
    // Reached only while drawing, as a press with the list open has returned earlier. Drawn last
    // so that it covers the rows below the box.
    if (ui.difficultyListOpen) difficultyList(pass, setup, ui, l);
    return {};
}

// The drawing pass only reads the set-up and the panel's state.
void buildSetup(DrawList& list, const CustomSetup& setup, const SetupUi& ui, const SetupContext& context,
                Vector2 pointer) {
    PanelPass pass = PanelPass::drawing(list, pointer);
    // The casts hold only as long as `setupPanel` writes nothing during a drawing pass, so new
    // state changes there must depend on a press. The time can be 0 because it is used only to
    // start a hold.
    setupPanel(pass, const_cast<CustomSetup&>(setup), const_cast<SetupUi&>(ui), context, 0);
}

void drawSetup(const CustomSetup& setup, const SetupUi& ui, const SetupContext& context, Vector2 pointer) {
    DrawList list;
    buildSetup(list, setup, ui, context, pointer);
    submitDrawList(list, Letterbox{});
}

SetupClick clickSetup(CustomSetup& setup, SetupUi& ui, const SetupContext& context, Vector2 point, int64_t nowMs) {
    PanelPass pass = PanelPass::pressing(point);
    return setupPanel(pass, setup, ui, context, nowMs);
}

void dragSetup(CustomSetup& setup, SetupUi& ui, const PointerEvent& event) {
    // Either event ends both gestures, wherever the pointer is by then.
    if (event.type == PointerEventType::Release || event.type == PointerEventType::Cancel) {
        ui.densityDragging = false;
        endHold(ui);
        return;
    }
    // A chosen map has to be ruled out first: its layout leaves both density ends at 0, and
    // `setDensity` would divide by zero.
    if (event.type != PointerEventType::Move || !ui.densityDragging || setup.chosenMap) return;
    // An empty context is enough, since the ends of the density track do not depend on it.
    setDensity(setup, setupLayout(setup, {}), event.position.x);
}

void holdStep(CustomSetup& setup, SetupUi& ui, int64_t nowMs, bool holdMayGoOn) {
    if (!ui.hold.holding) return;
    if (!holdMayGoOn || setup.chosenMap || ui.myMapsOpen) {
        endHold(ui);
        return;
    }
    // A loop, so that a frame spanning several due times makes up each step.
    while (nowMs >= ui.hold.nextStepMs) {
        holdOnce(setup, ui);
        // `holdOnce` may have cleared the hold at a limit; going on would write a new step time
        // into the empty record.
        if (!ui.hold.holding) return;
        // Measured to the scheduled step rather than to `nowMs`, so the pace does not depend on
        // the frame rate. Steps come at 0, 500, 700 and so on to 1500 ms, then every 100 ms to
        // 2500, then every 40.
        int64_t held = ui.hold.nextStepMs - ui.hold.pressMs;
        ui.hold.nextStepMs += held < kSlowPhaseMs ? kSlowStepMs : held < kMiddlePhaseMs ? kMiddleStepMs : kFastStepMs;
    }
}

}  // namespace vandrel
