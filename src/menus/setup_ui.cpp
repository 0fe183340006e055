#include "menus/setup_ui.h"

#include <algorithm>
#include <cmath>

#include "mapgen/generator.h"
#include "menus/map_card.h"
#include "menus/my_maps_ui.h"
#include "ui/palette.h"
#include "menus/setup_layout.h"
#include "ui/widgets.h"
#include "ui/list_widgets.h"
#include "ui/text_metrics.h"

namespace vandrel {

namespace {

// Hold steps come quicker the longer the button is held.
constexpr int64_t kFirstRepeatMs = 500;
constexpr int64_t kSlowPhaseMs = 1500;
constexpr int64_t kMiddlePhaseMs = 2500;
constexpr int64_t kSlowStepMs = 200;
constexpr int64_t kMiddleStepMs = 100;
constexpr int64_t kFastStepMs = 40;

void buildDifficultyBox(DrawList& list, const SetupLayout& l, bool open, Difficulty shown, Vector2 pointer) {
    const Rectangle box = l.difficultyBox;
    list.rect(box, hit(pointer, box) ? palette::line : palette::background);
    list.rectLines(box, 1, open ? palette::accent : palette::line);
    list.text(difficultyName(shown), {279, 177}, 20, palette::text);
    float e = open ? -3 : 3;
    list.line({446, 187 - e}, {451, 187 + e}, 2, palette::accent);
    list.line({451, 187 + e}, {456, 187 - e}, 2, palette::accent);
}

void buildRandomMapRows(DrawList& list, const CustomSetup& setup, const SetupUi& ui, const SetupLayout& l,
                        Vector2 pointer) {
    listButton(list, l.realTime, "Real time", {setup.mode == MatchMode::RealTime, hit(pointer, l.realTime), true});
    listButton(list, l.turnBased, "Turn based", {setup.mode == MatchMode::TurnBased, hit(pointer, l.turnBased), true});
    listLabel(list, "Planets", 265, 271, 22, palette::text, false);
    listStepper(list, l.planetMinus, l.planetPlus, setup.planetCount, kMinPlanets, kMaxPlanets, pointer);
    listLabel(list, "Crown planets", 265, 322, 22, palette::text, false);
    listStepper(list, l.crownMinus, l.crownPlus, setup.crownCount, 0, maxCrowns(setup), pointer);
    listLabel(list, "Density", 265, 370, 22, palette::text, false);
    listSlider(list, l.densityLeft, l.densityRight, l.densityY, float(setup.density), palette::accent,
               ui.densityDragging);
    listLabel(list, "Sparse", l.densityLeft, 399, 16, palette::dimText, false);
    listLabel(list, "Dense", l.densityRight - textWidth("Dense", 16), 399, 16, palette::dimText, false);
}

const char* primaryCaption(const CustomSetup& setup, const SetupLayout& l) {
    return l.playAgain ? "Yes" : setup.roomMode ? "Create room" : "Start game";
}

void setDensity(CustomSetup& setup, const SetupLayout& l, float pointerX) {
    double share = (double(pointerX) - l.densityLeft) / (l.densityRight - l.densityLeft);
    share = std::fmin(1.0, std::fmax(0.0, share));
    setup.density = int32_t(std::round(share * 100));
}

void endHold(SetupUi& ui) { ui.hold = PlanetHold{}; }

// One step of a held planet button; the hold ends at either end of the range.
void holdOnce(CustomSetup& setup, SetupUi& ui) {
    changePlanetCount(setup, ui.hold.direction);
    int end = ui.hold.direction < 0 ? kMinPlanets : kMaxPlanets;
    if (setup.planetCount == end) endHold(ui);
}

void startHold(CustomSetup& setup, SetupUi& ui, int direction, int64_t nowMs) {
    ui.hold = {true, direction, nowMs, nowMs + kFirstRepeatMs};
    holdOnce(setup, ui);
}

}  // namespace

void buildSetup(DrawList& list, const CustomSetup& setup, const SetupUi& ui, const SetupContext& context,
                Vector2 pointer) {
    if (ui.myMapsOpen) {
        buildMyMaps(list, setup, ui, pointer);
        return;
    }
    const SetupLayout l = setupLayout(setup, context);
    listPanel(list, l.panel);
    const char* title = l.playAgain ? "Play again?" : setup.roomMode ? "Create private room" : "Custom Game";
    listLabel(list, title, 480, l.titleY, 32, palette::text, true);
    if (l.playAgain) listLabel(list, context.victory ? "Victory" : "Defeat", 480, 51, 16, palette::dimText, true);

    MapCard card;
    card.rect = l.card;
    card.map = setup.chosenMap ? &*setup.chosenMap : nullptr;
    card.planets = &setup.previewPlanets;
    card.chevron = true;
    buildMapCard(list, card, pointer);

    listLabel(list, "AI difficulty", 265, 143, 17, palette::dimText, false);
    listLabel(list, "AI players", 487, 143, 17, palette::dimText, false);
    const Difficulty shown = effectiveDifficulty(setup);
    buildDifficultyBox(list, l, ui.difficultyListOpen, shown, pointer);
    listStepper(list, l.aiMinus, l.aiPlus, setup.aiPlayers, minAi(setup), maxAi(setup), pointer);
    if (!l.chosenMap) buildRandomMapRows(list, setup, ui, l, pointer);

    listButton(list, l.primary, primaryCaption(setup, l), {true, hit(pointer, l.primary), true});
    if (l.hasShare) listButton(list, l.share, "Share map", {false, hit(pointer, l.share), true});
    listButton(list, l.second, l.playAgain ? "No" : "Back", {false, hit(pointer, l.second), true});

    if (ui.difficultyListOpen)
        for (int i = 0; i < l.difficultyEntries; ++i) {
            Rectangle entry = difficultyEntry(i);
            listButton(list, entry, difficultyName(Difficulty(i)), {Difficulty(i) == shown, hit(pointer, entry), true});
        }
}

void drawSetup(const CustomSetup& setup, const SetupUi& ui, const SetupContext& context, Vector2 pointer) {
    DrawList list;
    buildSetup(list, setup, ui, context, pointer);
    submitDrawList(list, Letterbox{});
}

SetupClick clickSetup(CustomSetup& setup, SetupUi& ui, const SetupContext& context, Vector2 point, int64_t nowMs) {
    if (ui.myMapsOpen) return clickMyMaps(setup, ui, point);
    const SetupLayout l = setupLayout(setup, context);
    if (ui.difficultyListOpen) {
        for (int i = 0; i < l.difficultyEntries; ++i)
            if (hit(point, difficultyEntry(i))) setup.difficulty = Difficulty(i);
        ui.difficultyListOpen = false;
        return {};
    }
    if (hit(point, l.card)) {
        endHold(ui);
        openMyMaps(ui);
        return {};
    }
    if (hit(point, l.difficultyBox)) {
        ui.difficultyListOpen = true;
        return {};
    }
    if (hit(point, l.aiMinus) || hit(point, l.aiPlus)) {
        int step = hit(point, l.aiMinus) ? -1 : 1;
        setup.aiPlayers = std::max(minAi(setup), std::min(setup.aiPlayers + step, maxAi(setup)));
        if (!setup.chosenMap) setup.crownCount = std::min(setup.crownCount, maxCrowns(setup));
        return {};
    }
    if (hit(point, l.primary)) return {setup.roomMode ? SetupAction::CreateRoom : SetupAction::StartMatch, {}};
    if (hit(point, l.second)) {
        if (setup.roomMode) return {SetupAction::LeaveRoomForm, {}};
        return {l.playAgain ? SetupAction::Quit : SetupAction::Back, {}};
    }
    if (l.hasShare && hit(point, l.share)) return {SetupAction::ShareMap, {}};
    if (l.chosenMap) return {};

    if (hit(point, l.realTime)) setup.mode = MatchMode::RealTime;
    if (hit(point, l.turnBased)) setup.mode = MatchMode::TurnBased;
    if (hit(point, l.planetMinus)) startHold(setup, ui, -1, nowMs);
    if (hit(point, l.planetPlus)) startHold(setup, ui, 1, nowMs);
    if (hit(point, l.crownMinus) || hit(point, l.crownPlus)) {
        int step = hit(point, l.crownMinus) ? -1 : 1;
        setup.crownCount = std::max(0, std::min(setup.crownCount + step, maxCrowns(setup)));
    }
    if (hit(point, l.densityPress)) {
        ui.densityDragging = true;
        setDensity(setup, l, point.x);
    }
    return {};
}

void dragSetup(CustomSetup& setup, SetupUi& ui, const PointerEvent& event) {
    if (event.type == PointerEventType::Release || event.type == PointerEventType::Cancel) {
        ui.densityDragging = false;
        endHold(ui);
        return;
    }
    if (event.type != PointerEventType::Move || !ui.densityDragging || setup.chosenMap) return;
    setDensity(setup, setupLayout(setup, {}), event.position.x);
}

void holdStep(CustomSetup& setup, SetupUi& ui, int64_t nowMs, bool holdMayGoOn) {
    if (!ui.hold.holding) return;
    if (!holdMayGoOn || setup.chosenMap || ui.myMapsOpen) {
        endHold(ui);
        return;
    }
    while (nowMs >= ui.hold.nextStepMs) {
        holdOnce(setup, ui);
        if (!ui.hold.holding) return;
        int64_t held = ui.hold.nextStepMs - ui.hold.pressMs;
        ui.hold.nextStepMs += held < kSlowPhaseMs ? kSlowStepMs : held < kMiddlePhaseMs ? kMiddleStepMs : kFastStepMs;
    }
}

}  // namespace vandrel
