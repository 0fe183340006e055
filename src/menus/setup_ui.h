// The custom game set-up panel and its My Maps overlay, in its three uses: the "Custom Game"
// screen, "Play again?" over a finished custom match, and the room form of online play.
#pragma once

#include <raylib.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "menus/custom_setup.h"
#include "ui/draw_list.h"
#include "play/match.h"
#include "ui/panel_pass.h"
#include "ui/pointer_event.h"

namespace vandrel {

// Holding a planet stepper button.
struct PlanetHold {
    bool holding = false;
    int direction = 0;  // -1 or +1
    int64_t pressMs = 0;
    int64_t nextStepMs = 0;
};

// The panel's transient state, shared by the three set-ups.
struct SetupUi {
    bool difficultyListOpen = false;
    bool densityDragging = false;
    PlanetHold hold;
    bool myMapsOpen = false;
    std::optional<std::vector<MapSpec>> myMaps;  // none: the list could not be loaded
    int myMapsFirst = 0;                        // a multiple of 3
    std::vector<std::vector<Planet>> myMapsPreviews;  // the planets of the cards shown
};

// How the panel is being shown this frame.
struct SetupContext {
    bool playAgain = false;         // over a finished custom match
    bool victory = false;           // "Play again?": the local player won
    bool finishedMatchHasMap = false;  // "Play again?": the finished match can be shared
};

// What a press on the panel asks of its owner.
enum class SetupAction : int32_t {
    None = 0,
    StartMatch = 1,   // startCustomMatch with this set-up
    Back = 2,         // back to the main menu
    Quit = 3,         // "No" in "Play again?"
    CreateRoom = 4,   // room form: create the room
    LeaveRoomForm = 5,  // room form: back to the online screen
    ShareMap = 6,     // open the share flow with `shareMap` (none: the finished match's map)
};

struct SetupClick {
    SetupAction action = SetupAction::None;
    std::optional<MapSpec> shareMap;
};

// The panel, or My Maps while that is open, drawn or answering a press.
SetupClick setupPanel(PanelPass& pass, CustomSetup& setup, SetupUi& ui, const SetupContext& context, int64_t nowMs);
// The panel's picture; drawSetup draws it.
void buildSetup(DrawList& list, const CustomSetup& setup, const SetupUi& ui, const SetupContext& context,
                Vector2 pointer);
void drawSetup(const CustomSetup& setup, const SetupUi& ui, const SetupContext& context, Vector2 pointer);
SetupClick clickSetup(CustomSetup& setup, SetupUi& ui, const SetupContext& context, Vector2 point, int64_t nowMs);
// Density slider drags (Move and Release events).
void dragSetup(CustomSetup& setup, SetupUi& ui, const PointerEvent& event);
// Every frame: steps a held planet button; `holdMayGoOn` false ends the hold (set-up off
// screen, an overlay open, focus lost, a slow frame, the pointer released).
void holdStep(CustomSetup& setup, SetupUi& ui, int64_t nowMs, bool holdMayGoOn);

// Builds the match the set-up describes, copies the set-up into `replaySetup` and sets the
// screen to the match.
Match startCustomMatch(const CustomSetup& setup, CustomSetup& replaySetup, AppScreen& screen);

}  // namespace vandrel
