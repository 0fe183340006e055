// Placeholder bodies until the set-up screen is written.
#include "menus/setup_ui.h"

namespace vandrel {

// Both AI counts start at 0, which minAi allows only in room mode.
CustomSetup roomSetupDefaults() {
    CustomSetup setup;
    setup.roomMode = true;
    setup.aiPlayers = 0;
    setup.savedAiPlayers = 0;
    return setup;
}
// False for every set-up, so setupLayout gives the difficulty list three entries.
bool veryHardAllowed(const CustomSetup&) { return false; }
Difficulty effectiveDifficulty(const CustomSetup& setup) { return setup.difficulty; }
int minAi(const CustomSetup& setup) { return setup.roomMode ? 0 : 1; }
int maxAi(const CustomSetup&) { return 5; }
int maxCrowns(const CustomSetup&) { return 5; }
void changePlanetCount(CustomSetup&, int) {}
void chooseMap(CustomSetup&, const std::optional<MapSpec>&) {}
void drawSetup(const CustomSetup&, const SetupUi&, const SetupContext&, Vector2) {}
// The default SetupClick carries the action None, so a press asks nothing of the owner.
SetupClick clickSetup(CustomSetup&, SetupUi&, const SetupContext&, Vector2, int64_t) { return {}; }
void dragSetup(CustomSetup&, SetupUi&, const PointerEvent&) {}
void holdStep(CustomSetup&, SetupUi&, int64_t, bool) {}
// Uses the set-up only for the replay copy: the map comes from the default settings, and the match
// is marked as playing and resumable.
Match startCustomMatch(const CustomSetup& setup, CustomSetup& replaySetup) {
    replaySetup = setup;
    Match match(MapSpec::fromSettings(defaultMapSettings()));
    match.appScreen = AppScreen::Playing;
    match.canResume = true;
    return match;
}

}  // namespace vandrel
