/*
 * Packs the room form into one space-separated line and passes it with the CREATE verb to
 * enterRoom, which starts the client's request and opens the room page.
 */
#include "menus/custom_setup.h"
#include "online/ui/online_ui.h"

namespace vandrel {

std::string roomSettingsText(const CustomSetup& setup) {
    const std::string ai = std::to_string(setup.aiPlayers);
    const std::string difficulty = std::to_string(int32_t(effectiveDifficulty(setup)));
    // Returns before the mode is looked at, so "live" is added only to random maps.
    if (setup.chosenMap) return "map " + setup.chosenMap->code() + " " + ai + " " + difficulty;
    std::string text = "random " + std::to_string(setup.planetCount) + " " + std::to_string(setup.crownCount) + " " +
                       std::to_string(setup.density) + " " + ai + " " + difficulty;
    if (setup.mode == MatchMode::RealTime) text += " live";
    return text;
}

void createRoom(OnlineUi& ui, OnlineClient& online, const CustomSetup& setup, const std::string& pilotName) {
    enterRoom(ui, online, "CREATE", roomSettingsText(setup), pilotName);
}

}  // namespace vandrel
